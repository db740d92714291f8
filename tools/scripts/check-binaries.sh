#!/usr/bin/env bash
# Checks what a host's loader sees of the built plug-ins: only the two entry points are
# exported, a DLL imports nothing but system DLLs (everything else is linked in), and the
# file a user installs stays small (a DLL as built, the .so once stripped).
#   check-binaries.sh BUILD_DIR   (a native or a mingw build folder)
set -euo pipefail
build=$1
status=0
fail() { echo "check-binaries: $*" >&2; status=1; }
max_bytes=$((3 * 1024 * 1024 / 2))  # 1.5 MiB
check_size() { # file, what to call it
  local size; size=$(stat -c %s "$1")
  [ "$size" -le "$max_bytes" ] || fail "$2 is $size bytes, more than $max_bytes"
  echo "check-binaries: $2 is $size bytes"
}

if plugin=$(find "$build" -name Modara.dll -type f -print -quit) && [ -n "$plugin" ]; then
  case "$(x86_64-w64-mingw32-objdump -f "$plugin")" in
    *pei-x86-64*) objdump=x86_64-w64-mingw32-objdump ;;
    *) objdump=i686-w64-mingw32-objdump ;;
  esac
  dump=$("$objdump" -p "$plugin")
  exports=$(awk '/\[Ordinal\/Name Pointer\] Table/{table=1; next} table && /^[ \t]*\[/{print $NF; next} table{table=0}' <<<"$dump" | LC_ALL=C sort | tr '\n' ' ')
  [ "$exports" = "VSTPluginMain main " ] || fail "$plugin exports: $exports"
  imports=$(grep 'DLL Name:' <<<"$dump" | awk '{print toupper($3)}' | LC_ALL=C sort -u | tr '\n' ' ')
  for dll in $imports; do
    case "$dll" in
      KERNEL32.DLL|USER32.DLL|GDI32.DLL|MSVCRT.DLL|ADVAPI32.DLL|SHELL32.DLL|OLE32.DLL|SHLWAPI.DLL|COMDLG32.DLL|UCRTBASE.DLL|API-MS-WIN-*) ;;
      *) fail "$plugin imports $dll" ;;
    esac
  done
  echo "check-binaries: $plugin exports: $exports; imports: $imports"
  check_size "$plugin" "$plugin"
elif plugin=$(find "$build" -name Modara.so -type f -print -quit) && [ -n "$plugin" ]; then
  exports=$(nm -D --defined-only "$plugin" | awk '{print $3}' | LC_ALL=C sort | tr '\n' ' ')
  [ "$exports" = "VSTPluginMain main " ] || fail "$plugin exports: $exports"
  needed=$(objdump -p "$plugin" | awk '/NEEDED/{print $2}' | LC_ALL=C sort | tr '\n' ' ')
  for lib in $needed; do
    case "$lib" in
      libc.so.*|libm.so.*|libstdc++.so.*|libgcc_s.so.*|libX11.so.*|ld-linux*) ;;
      *) fail "$plugin needs $lib" ;;
    esac
  done
  echo "check-binaries: $plugin exports: $exports; needs: $needed"
  stripped=$(mktemp)
  strip -o "$stripped" "$plugin"
  check_size "$stripped" "$plugin (stripped)"
  rm -f "$stripped"
else
  fail "no plug-in in $build"
fi
exit $status

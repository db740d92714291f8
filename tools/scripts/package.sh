#!/usr/bin/env bash
# Builds the release configurations and writes what a user downloads into dist/:
#   Modara-<version>-windows-x64.zip, Modara-<version>-windows-x86.zip,
#   Modara-<version>-linux-x64.tar.gz and SHA256SUMS.
# Each archive holds one folder with the plug-in (no debug information, no symbol table),
# "Modara User Guide.pdf" beside it, INSTALL.txt and the licences of what the plug-in holds.
# The build folders are those of test.sh, so after a test run only the packing is left.
set -euo pipefail
source "$(dirname "$0")/common.sh"
bash "$root/tools/scripts/deps.sh"

version=$(sed -n 's/^ *VersionText = "\([0-9.]*\)";/\1/p' "$root/core/zrPlugin.cpp")
[ -n "$version" ] || { echo "package: no version in core/zrPlugin.cpp" >&2; exit 1; }
dist="$root/dist"
started=$SECONDS

build() { # name, target..., -- cmake arguments...
  local name=$1; shift
  local targets=()
  while [ "$1" != "--" ]; do targets+=("$1"); shift; done
  shift
  echo "== $name: ${targets[*]} =="
  cmake -S "$root" -B "$builds/$name" -G Ninja "$@" >/dev/null
  cmake --build "$builds/$name" -j "$jobs" --target "${targets[@]}"
}
# The Linux plug-in comes from the native build: optimised like a release, its debug
# information stripped below. modara-shots draws the guide's pictures.
build native Modara modara-shots -- -DCMAKE_BUILD_TYPE=RelWithDebInfo
for arch in x86_64 i686; do
  build "win-$arch" Modara -- -DCMAKE_BUILD_TYPE=Release -DMODARA_BENCH=OFF \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/mingw-$arch.cmake"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
guide="$work/Modara User Guide.pdf"
bash "$root/tools/scripts/build-guide.sh" "$builds/native/tools/shots/modara-shots" "$guide"

# The licence texts as Debian ships them with the packages whose files are inside.
licence() { # package, file name in the archive, folder
  cp "/usr/share/doc/$1/copyright" "$3/licenses/$2"
}
fill_licences() { # folder, system
  mkdir -p "$1/licenses"
  licence fonts-open-sans OpenSans.txt "$1"
  # Open Sans's copyright names the Apache licence; its text goes with it.
  { printf '\n\n'; cat /usr/share/common-licenses/Apache-2.0; } >>"$1/licenses/OpenSans.txt"
  licence fonts-dejavu-extra DejaVu.txt "$1"
  licence libstb-dev stb.txt "$1"
  # The Windows plug-ins link mingw-w64's runtime in.
  [ "$2" = windows ] && licence mingw-w64-common mingw-w64.txt "$1"
  return 0
}

# Windows readers expect CR LF in text files.
crlf() { sed -i 's/\r*$/\r/' "$@"; }

rm -rf "$dist"
mkdir -p "$dist"

for arch in x86_64 i686; do
  case $arch in
    x86_64) label=x64; bits=64; pf='C:\Program Files' ;;
    i686) label=x86; bits=32; pf='C:\Program Files (x86)' ;;
  esac
  name="Modara-$version-windows-$label"
  folder="$work/$name"
  mkdir -p "$folder"
  "$arch-w64-mingw32-strip" --strip-all -o "$folder/Modara.dll" "$builds/win-$arch/core/Modara.dll"
  cp "$guide" "$folder/"
  folders=$(printf '     %s\\VSTPlugins\n     %s\\Steinberg\\VSTPlugins\n     %s\\Common Files\\VST2\n     %s\\Common Files\\Steinberg\\VST2\n' \
    "$pf" "$pf" "$pf" "$pf")
  if [ $bits = 64 ]; then
    other="A 32-bit host needs the 32-bit plug-in, from Modara-$version-windows-x86.zip."
  else
    folders+=$'\n'"     (On a 32-bit Windows these folders are in C:\\Program Files.)"
    other="A 64-bit host needs the 64-bit plug-in, from Modara-$version-windows-x64.zip."
  fi
  awk -v version="$version" -v bits="$bits" -v arch="$label" -v folders="$folders" -v other="$other" '
    { gsub(/@VERSION@/, version); gsub(/@BITS@/, bits); gsub(/@ARCH@/, arch) }
    /^@FOLDERS@$/ { print folders; next }
    /^@OTHER@$/ { print other; next }
    { print }' "$root/packaging/INSTALL-windows.txt" >"$folder/INSTALL.txt"
  fill_licences "$folder" windows
  crlf "$folder/INSTALL.txt" "$folder"/licenses/*.txt
  (cd "$work" && zip -q -X -r -9 "$dist/$name.zip" "$name")
done

name="Modara-$version-linux-x64"
folder="$work/$name"
mkdir -p "$folder"
strip --strip-all -o "$folder/Modara.so" "$builds/native/core/Modara.so"
chmod 755 "$folder/Modara.so"
cp "$guide" "$folder/"
sed "s/@VERSION@/$version/g" "$root/packaging/INSTALL-linux.txt" >"$folder/INSTALL.txt"
fill_licences "$folder" linux
tar --sort=name --owner=0 --group=0 --numeric-owner -C "$work" -czf "$dist/$name.tar.gz" "$name"

(cd "$dist" && sha256sum Modara-"$version"-*.zip Modara-"$version"-*.tar.gz >SHA256SUMS)
echo "package: written in $((SECONDS - started)) s:"
(cd "$dist" && ls -l --time-style=+ Modara-* SHA256SUMS | awk '{print "  " $NF " (" $5 " bytes)"}')

#!/usr/bin/env bash
# Checks what package.sh wrote into dist/, as a user gets it: each archive's file list, the
# plug-in in it (its system and processor, exports and imports, no debug information or
# symbols), the user guide (one PDF in all three, its pages and pictures, every menu caption
# and message in its text), and, with the guide beside the plug-in, that the plug-in's menu
# shows "Open User Guide" and opens it (Windows plug-ins under Wine). Needs a display: run it
# under with-xvfb.sh or from test.sh.
set -euo pipefail
source "$(dirname "$0")/common.sh"

version=$(sed -n 's/^ *VersionText = "\([0-9.]*\)";/\1/p' "$root/core/zrPlugin.cpp")
dist="$root/dist"
status=0
fail() { echo "check-package: $*" >&2; status=1; }
started=$SECONDS

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# What a user sees of the guide: every caption of the menus and buttons that Modara shows,
# and every message it can put up.
captions=(
  "Init" "Load Preset" "Save Preset" "Lowest Octave" "Skin" "Open User Guide" "About"
  "-1" "-2" "Carbon" "Dark" "Light" "Luna" "Smokey"
  "Clear" "Open" "Delete" "Show in Explorer"
  "Scale" "Tonic" "Easy Mode" "Apply" "Yes" "No" "OK" "Cancel"
)
messages=(
  "Scale not selected." "Initialize preset?" "Overwrite existing preset?" "Delete Preset"
  "Preset Exists" "Change Skin" "Save Settings" "Load Skin"
  "Error loading preset from file." "Error loading preset." "Error saving preset to file."
  "Error saving settings." "Error loading skin." "Error opening file."
  "Please close and re-open the plugin window for skin changes to take effect."
  "PREVIEW: C => D"
)
pictures=$(grep -o '](shots/[^)]*\.png)' "$root/docs/guide/guide.md" | sort -u | wc -l)

expected_list() { # folder name, plug-in file, system
  local extra=""
  [ "$3" = windows ] && extra="$1/licenses/mingw-w64.txt"
  printf '%s\n' "$1/" "$1/$2" "$1/Modara User Guide.pdf" "$1/INSTALL.txt" "$1/licenses/" \
    "$1/licenses/OpenSans.txt" "$1/licenses/DejaVu.txt" "$1/licenses/stb.txt" $extra | LC_ALL=C sort
}

check_pdf() { # pdf
  local pdf=$1 pages images text
  pages=$(pdfinfo "$pdf" | awk '/^Pages:/{print $2}')
  [ "${pages:-0}" -ge 10 ] || fail "$pdf has ${pages:-no} pages, fewer than 10"
  images=$(pdfimages -list "$pdf" | awk 'NR > 2 && $3 == "image"' | wc -l)
  [ "$images" -ge "$pictures" ] || fail "$pdf shows $images pictures, the guide has $pictures"
  text=$(pdftotext -raw -enc UTF-8 "$pdf" - | tr -s '[:space:]' ' ')
  local missing=()
  for caption in "${captions[@]}" "${messages[@]}"; do
    grep -qF -- "$caption" <<<"$text" || missing+=("\"$caption\"")
  done
  [ ${#missing[@]} -eq 0 ] || fail "$pdf does not mention ${missing[*]}"
  echo "check-package: the guide has $pages pages and $images pictures, and names every caption and message"
}

check_plugin() { # folder, plug-in file, system, objdump prefix, expected format
  local folder=$1 file=$2 plugin="$1/$2"
  bash "$root/tools/scripts/check-binaries.sh" "$folder" || status=1
  case $3 in
    windows)
      local format; format=$("$4objdump" -f "$plugin" | sed -n 's/.*file format //p')
      [ "$format" = "$5" ] || fail "$plugin is $format, not $5"
      "$4nm" "$plugin" 2>&1 | grep -q 'no symbols' || fail "$plugin has a symbol table"
      ;;
    linux)
      readelf -h "$plugin" | grep -q 'Machine: *Advanced Micro Devices X86-64' || fail "$plugin is not for x86-64"
      readelf -S "$plugin" | grep -q ' \.symtab' && fail "$plugin has a symbol table"
      ;;
  esac
  if "$4objdump" -h "$plugin" | grep -q ' \.debug'; then fail "$plugin carries debug information"; fi
  echo "check-package: $plugin is $5 with no symbols or debug information"
}

guide_check() { # build name, plug-in path; prints nothing unless it fails
  local log="$work/guide-check.log"
  cmake --build "$builds/$1" -j "$jobs" --target modara_packaged_guide_check >/dev/null
  local program="$builds/$1/tests/abi/modara_packaged_guide_check"
  local ok=0
  if [ "$1" = native ]; then
    "$program" "$2" >"$log" 2>&1 || ok=1
  else
    # Wine reaches the plug-in by a path relative to the folder it starts in.
    (cd "$(dirname "$2")" && wine "$program.exe" "$(basename "$2")" </dev/null) >"$log" 2>&1 || ok=1
  fi
  if [ $ok -ne 0 ]; then
    cat "$log" >&2
    fail "the menu of $2 does not show or open the guide beside it"
  else
    echo "check-package: $2: $(tr -d '\r' <"$log" | grep -E '^\[  PASSED  \]')"
  fi
}

for archive in "Modara-$version-windows-x64.zip" "Modara-$version-windows-x86.zip" "Modara-$version-linux-x64.tar.gz"; do
  [ -f "$dist/$archive" ] || { fail "$dist/$archive is missing"; continue; }
  name=${archive%.zip}; name=${name%.tar.gz}
  echo "-- $archive ($(stat -c %s "$dist/$archive") bytes) --"
  mkdir -p "$work/$name.x"
  case $archive in
    *.zip)
      system=windows; file=Modara.dll
      listed=$(unzip -Z1 "$dist/$archive" | LC_ALL=C sort)
      unzip -q "$dist/$archive" -d "$work/$name.x"
      ;;
    *.tar.gz)
      system=linux; file=Modara.so
      listed=$(tar -tzf "$dist/$archive" | LC_ALL=C sort)
      tar -xzf "$dist/$archive" -C "$work/$name.x"
      ;;
  esac
  folder="$work/$name.x/$name"
  [ "$listed" = "$(expected_list "$name" "$file" "$system")" ] ||
    fail "$archive holds: $(tr '\n' ' ' <<<"$listed")"
  sed 's/^/    /' <<<"$listed"

  case $archive in
    *windows-x64*) check_plugin "$folder" "$file" windows x86_64-w64-mingw32- pei-x86-64 ;;
    *windows-x86*) check_plugin "$folder" "$file" windows i686-w64-mingw32- pei-i386 ;;
    *) check_plugin "$folder" "$file" linux "" elf64-x86-64 ;;
  esac

  install="$folder/INSTALL.txt"
  for words in "Modara $version" "Quillark" "Removing everything" "Modara User Guide.pdf"; do
    grep -qF "$words" "$install" || fail "$archive: INSTALL.txt does not mention $words"
  done
  if [ $system = windows ]; then
    [ "$(grep -c $'\r$' "$install")" -eq "$(wc -l <"$install")" ] || fail "$archive: INSTALL.txt has lines without CR LF"
  fi
  grep -q "Apache License" "$folder/licenses/OpenSans.txt" || fail "$archive: no Apache licence text for Open Sans"
  grep -q "Bitstream" "$folder/licenses/DejaVu.txt" || fail "$archive: no DejaVu licence"
  grep -qi "public domain" "$folder/licenses/stb.txt" || fail "$archive: no stb licence"

  # One guide in every archive: the first is read, the others compared with it.
  if [ ! -f "$work/guide.pdf" ]; then
    cp "$folder/Modara User Guide.pdf" "$work/guide.pdf"
    check_pdf "$work/guide.pdf"
  elif ! cmp -s "$folder/Modara User Guide.pdf" "$work/guide.pdf"; then
    fail "$archive holds another guide than the others"
  fi
done

(cd "$dist" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match the archives"
[ "$(wc -l <"$dist/SHA256SUMS")" -eq 3 ] || fail "SHA256SUMS does not list three archives"

echo "-- Open User Guide with the guide beside the packaged plug-in --"
guide_check native "$work/Modara-$version-linux-x64.x/Modara-$version-linux-x64/Modara.so"
start_wine
guide_check win-x86_64 "$work/Modara-$version-windows-x64.x/Modara-$version-windows-x64/Modara.dll"
guide_check win-i686 "$work/Modara-$version-windows-x86.x/Modara-$version-windows-x86/Modara.dll"
stop_wine

echo "check-package: done in $((SECONDS - started)) s"
exit $status

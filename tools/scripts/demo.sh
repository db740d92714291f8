#!/usr/bin/env bash
# Builds the native configuration and shows the plug-in in modara-host: what a host sees of
# it, then a short phrase played through it (what went in, what came out).
set -euo pipefail
source "$(dirname "$0")/common.sh"
bash "$root/tools/scripts/deps.sh"

configure_and_build native -DCMAKE_BUILD_TYPE=RelWithDebInfo
build="$builds/native"
host="$build/tools/host/modara-host"
plugin=$(find "$build" -name Modara.so -type f -print -quit)
if [ -z "$plugin" ]; then
  echo "demo: Modara.so was not built" >&2
  exit 1
fi

# The plug-in keeps presets and settings in its data folder: use a throwaway one.
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export MODARA_DATA_DIR="$data/"

echo "== modara-host $plugin =="
"$host" "$plugin"
echo
echo "== modara-host $plugin --phrase =="
"$host" "$plugin" --phrase

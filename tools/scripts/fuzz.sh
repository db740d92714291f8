#!/usr/bin/env bash
# Builds the libFuzzer targets with Clang in build/fuzz and runs each one for N seconds
# (first argument, default 60) over its seed corpus. Fails when a fuzzer finds a crash;
# the input that caused it is left in build/fuzz/artifacts/<fuzzer>/. The fuzzers (chunk, settings
# file, scales file) come from tests/fuzz/CMakeLists.txt through build/fuzz/tests/fuzz/fuzzers.txt.
set -euo pipefail
source "$(dirname "$0")/common.sh"
seconds=${1:-60}
bash "$root/tools/scripts/deps.sh"

dir="$builds/fuzz"
# The libraries are instrumented for coverage too, so the fuzzers see inside them.
CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMODARA_SANITIZE=address,undefined -DMODARA_BENCH=OFF \
  -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
cmake --build "$dir" -j "$jobs" --target modara_fuzzers

status=0
while read -r exe seeds; do
  [ -n "$exe" ] || continue
  name=$(basename "$exe")
  # New inputs go to a corpus of the build; the checked-in seeds are only read.
  corpus="$dir/corpus/$name"
  artifacts="$dir/artifacts/$name/"
  mkdir -p "$corpus" "$artifacts"
  echo "== $name: ${seconds}s =="
  if ! "$exe" "$corpus" "$seeds" -max_total_time="$seconds" -artifact_prefix="$artifacts" \
      -print_final_stats=1; then
    echo "fuzz: $name failed; its input is in $artifacts" >&2
    status=1
  fi
done <"$dir/tests/fuzz/fuzzers.txt"
exit $status

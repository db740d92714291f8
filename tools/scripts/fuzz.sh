#!/usr/bin/env bash
# Builds the libFuzzer targets (see build_fuzzers in common.sh) and runs each one for N seconds
# (first argument, default 60) over its seed corpus. Fails when a fuzzer finds a crash;
# the input that caused it is left in build/fuzz/artifacts/<fuzzer>/. The fuzzers (chunk,
# settings file, scales file, event lists) come from tests/fuzz/CMakeLists.txt. The long runs
# are tools/scripts/fuzz-long.sh.
set -euo pipefail
source "$(dirname "$0")/common.sh"
seconds=${1:-60}
bash "$root/tools/scripts/deps.sh"
build_fuzzers

status=0
while read -r exe seeds; do
  [ -n "$exe" ] || continue
  name=$(basename "$exe")
  # New inputs go to a corpus of the build; the checked-in seeds are only read.
  corpus="$fuzz_dir/corpus/$name"
  artifacts="$fuzz_dir/artifacts/$name/"
  mkdir -p "$corpus" "$artifacts"
  echo "== $name: ${seconds}s =="
  if ! "$exe" "$corpus" "$seeds" -max_total_time="$seconds" -artifact_prefix="$artifacts" \
      -print_final_stats=1; then
    echo "fuzz: $name failed; its input is in $artifacts" >&2
    status=1
  fi
done <"$fuzz_dir/tests/fuzz/fuzzers.txt"
exit $status

#!/usr/bin/env bash
# The long fuzzer runs:  fuzz-long.sh [RUNS] [FUZZER...]
# Each fuzzer (every one, or those named: chunk, ini, scales, events) executes RUNS inputs in
# all (default 10,000,000), as MODARA_FUZZ_WORKERS libFuzzer jobs side by side (default 2, one
# per core), at low priority, one fuzzer after the other. MODARA_FUZZ_MAX_SECONDS, when set,
# also ends each job after that many seconds, so that a run that has to fit a time says how far
# it got. The corpus is build/fuzz/corpus/<fuzzer>, shared with the short runs of fuzz.sh; the
# jobs' logs go to build/fuzz/long/<fuzzer>/ and a failing input to build/fuzz/artifacts/<fuzzer>/.
# Prints, for each fuzzer, the runs done, the time, runs per second, the coverage of its whole
# corpus afterwards and what it found; fails when a fuzzer found anything.
set -euo pipefail
source "$(dirname "$0")/common.sh"
runs=${1:-10000000}
[ $# -gt 0 ] && shift
names=("$@")
workers=${MODARA_FUZZ_WORKERS:-2}
bash "$root/tools/scripts/deps.sh"
build_fuzzers

wanted() { # fuzzer target name
  [ ${#names[@]} -eq 0 ] && return 0
  local n
  for n in "${names[@]}"; do
    [ "$1" = "$n" ] || [ "$1" = "modara_fuzz_$n" ] && return 0
  done
  return 1
}

# The inputs a job got through: the count of its last status line.
runs_in_logs() { # folder
  local log total=0 last
  for log in "$1"/fuzz-*.log; do
    [ -f "$log" ] || continue
    last=$(grep -aoE '^#[0-9]+' "$log" | tail -n1 | tr -d '#')
    total=$((total + ${last:-0}))
  done
  echo "$total"
}

per_job=$(( (runs + workers - 1) / workers ))
limit=()
[ -n "${MODARA_FUZZ_MAX_SECONDS:-}" ] && limit=(-max_total_time="$MODARA_FUZZ_MAX_SECONDS")
status=0
summary=()
while read -r exe seeds; do
  [ -n "$exe" ] || continue
  name=$(basename "$exe")
  wanted "$name" || continue
  corpus="$fuzz_dir/corpus/$name"
  artifacts="$fuzz_dir/artifacts/$name/"
  logs="$fuzz_dir/long/$name"
  rm -rf "$logs"
  mkdir -p "$corpus" "$artifacts" "$logs"
  touch "$logs/started"
  echo "== $name: $runs runs in $workers jobs${limit:+, each at most ${MODARA_FUZZ_MAX_SECONDS}s} (logs in $logs) =="
  start=$(date +%s)
  found=0
  (cd "$logs" && nice -n 10 "$exe" "$corpus" "$seeds" -jobs="$workers" -workers="$workers" \
      -runs="$per_job" "${limit[@]}" -timeout=60 -artifact_prefix="$artifacts" \
      -print_final_stats=1 >"$logs/jobs.log" 2>&1) || found=1
  seconds=$(( $(date +%s) - start ))
  done_runs=$(runs_in_logs "$logs")
  coverage=$(nice -n 10 "$exe" -runs=0 "$corpus" "$seeds" 2>&1 | grep -aoE 'INITED cov: [0-9]+ ft: [0-9]+ corp: [0-9]+' \
    | sed 's/INITED //' | tail -n1)
  new=$(find "$artifacts" -type f -newer "$logs/started" ! -name 'slow-unit-*' | sort)
  if [ -n "$new" ]; then found=1; fi
  # An input libFuzzer saw run for over 10 s: on a busy machine a job at low priority can
  # wait that long. Each is run again alone; one still slow then counts as found.
  slow=""
  while read -r unit; do
    [ -n "$unit" ] || continue
    if timeout 10 "$exe" -timeout=5 "$unit" >/dev/null 2>&1; then
      slow="$slow $(basename "$unit") (fast alone)"
    else
      slow="$slow $(basename "$unit") (slow alone too)"; found=1; new="$new $unit"
    fi
  done < <(find "$artifacts" -type f -newer "$logs/started" -name 'slow-unit-*' | sort)
  line="$name: $done_runs runs in ${seconds}s ($(( done_runs / (seconds > 0 ? seconds : 1) )) per second); corpus $coverage"
  [ -n "$slow" ] && line="$line; slow while the machine was busy:$slow"
  if [ $found -eq 0 ]; then
    line="$line; nothing found"
  else
    status=1
    line="$line; FOUND: ${new:-a failing job, see $logs}"
    grep -ahE '^SUMMARY|ERROR: libFuzzer|==ERROR' "$logs"/fuzz-*.log | sort -u | head -n5 >&2 || true
  fi
  echo "$line"
  summary+=("$line")
done <"$fuzz_dir/tests/fuzz/fuzzers.txt"

echo "== summary =="
printf '%s\n' "${summary[@]}"
exit $status

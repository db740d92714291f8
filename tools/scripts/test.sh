#!/usr/bin/env bash
# Builds every configuration and runs every test:
#   native (RelWithDebInfo), checked (Debug with address and undefined-behaviour sanitizers),
#   a ThreadSanitizer build of the stress tests and the strict host, win64 and win32 (mingw-w64,
#   tests under Wine), the release packages and their check, short fuzzer runs, then a short
#   benchmark run.
set -euo pipefail
source "$(dirname "$0")/common.sh"
bash "$root/tools/scripts/deps.sh"
# The window tests (X11, and Win32 through Wine) need a display: a private Xvfb for the run.
if [ -z "${MODARA_UNDER_XVFB:-}" ]; then
  MODARA_UNDER_XVFB=1 exec bash "$root/tools/scripts/with-xvfb.sh" bash "$0" "$@"
fi

passed=0; failed=0
run_ctest() { # build name
  local log="$builds/$1/ctest.log" status=0
  (cd "$builds/$1" && ctest --output-on-failure -j "$jobs" --timeout 600) 2>&1 | tee "$log" || status=1
  local line; line=$(grep -E 'tests passed, [0-9]+ tests failed out of' "$log" | tail -n1 || true)
  if [[ $line =~ ([0-9]+)\ tests\ failed\ out\ of\ ([0-9]+) ]]; then
    failed=$((failed + BASH_REMATCH[1])); passed=$((passed + BASH_REMATCH[2] - BASH_REMATCH[1]))
  else
    failed=$((failed + 1))
  fi
  return $status
}

check_binaries() { # build name
  if bash "$root/tools/scripts/check-binaries.sh" "$builds/$1"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1)); status=1
  fi
}

status=0
echo "== native =="
configure_and_build native -DCMAKE_BUILD_TYPE=RelWithDebInfo
run_ctest native || status=1
check_binaries native
echo "-- gallery, one PNG per skin, in build/native/gallery --"
mkdir -p "$builds/native/gallery"
if "$builds/native/tools/gallery/modara-gallery" --png-all "$builds/native/gallery"; then
  passed=$((passed + 1))
else
  failed=$((failed + 1)); status=1
fi

echo "-- the editor window, headless, per skin: alone, its menus, questions, the browser, the note popup, the scale menu and a chord, in build/native/shots --"
if "$builds/native/tools/shots/modara-shots" "$builds/native/shots"; then
  passed=$((passed + 1))
else
  failed=$((failed + 1)); status=1
fi

echo "== checked (address, undefined) =="
configure_and_build checked -DCMAKE_BUILD_TYPE=Debug -DMODARA_SANITIZE=address,undefined -DMODARA_BENCH=OFF
run_ctest checked || status=1

echo "== thread sanitizer (stress tests, the strict host) =="
cmake -S "$root" -B "$builds/tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMODARA_SANITIZE=thread \
  -DMODARA_BENCH=OFF >/dev/null
cmake --build "$builds/tsan" -j "$jobs" --target modara_stress_tests modara_editor_stress_tests \
  modara_strict_host_tests
for stress in unit/realtime/modara_stress_tests ui/editor/modara_editor_stress_tests \
  abi/modara_strict_host_tests; do
  if TSAN_OPTIONS="halt_on_error=1" "$builds/tsan/tests/$stress"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1)); status=1
  fi
done

start_wine
trap stop_wine EXIT
for arch in x86_64 i686; do
  name=win-$arch
  echo "== $name (under Wine) =="
  configure_and_build "$name" -DCMAKE_BUILD_TYPE=Release -DMODARA_BENCH=OFF \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/mingw-$arch.cmake"
  run_ctest "$name" || status=1
  check_binaries "$name"
  echo "-- what a host sees of $name/core/Modara.dll --"
  wine "$builds/$name/tools/host/modara-host.exe" "$builds/$name/core/Modara.dll" </dev/null | tr -d '\r' || status=1
done
stop_wine; trap - EXIT

echo "== release packages: package.sh into dist/, then what a user finds in them =="
if bash "$root/tools/scripts/package.sh" && bash "$root/tools/scripts/check-package.sh"; then
  passed=$((passed + 1))
else
  failed=$((failed + 1)); status=1
fi

echo "== fuzzers (short runs) =="
if bash "$root/tools/scripts/fuzz.sh" "${MODARA_FUZZ_SECONDS:-20}"; then
  passed=$((passed + 1))
else
  failed=$((failed + 1)); status=1
fi

if [ -x "$builds/native/tests/bench/modara-bench" ]; then
  echo "== benchmark =="
  "$builds/native/tests/bench/modara-bench" --benchmark_min_time=0.05 || status=1
fi
if [ -x "$builds/native/tests/bench/gui/modara_gui_bench" ]; then
  echo "== benchmark: editor repaints (mock form, real window whole and keyboard only) against a one-colour fill =="
  "$builds/native/tests/bench/gui/modara_gui_bench" --benchmark_min_time=0.05 || status=1
fi

echo "tests: $passed passed, $failed failed"
exit $status

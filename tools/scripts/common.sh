# Shared by the build, test and demo scripts: where things are, and how to run Wine quietly.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
builds="$root/build"
jobs=$(nproc)

configure_and_build() { # name, extra cmake arguments...
  local name=$1; shift
  cmake -S "$root" -B "$builds/$name" -G Ninja "$@" >/dev/null
  cmake --build "$builds/$name" -j "$jobs"
}

# Builds the libFuzzer targets with Clang and the address and undefined-behaviour sanitizers in
# build/fuzz; each line of build/fuzz/tests/fuzz/fuzzers.txt then names one fuzzer and its seeds.
# The libraries are instrumented for coverage too, so the fuzzers see inside them.
fuzz_dir="$builds/fuzz"
build_fuzzers() {
  CC=clang CXX=clang++ cmake -S "$root" -B "$fuzz_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DMODARA_SANITIZE=address,undefined -DMODARA_BENCH=OFF \
    -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
  cmake --build "$fuzz_dir" -j "$jobs" --target modara_fuzzers
}

start_wine() {
  export WINEDEBUG=-all WINEPREFIX="$builds/wineprefix" WINEDLLOVERRIDES="mscoree,mshtml="
  mkdir -p "$WINEPREFIX"
  wineserver -p </dev/null >/dev/null 2>&1
  wine wineboot -i </dev/null >/dev/null 2>&1 || true
  # Without a window manager each closing top-level window would stall for seconds.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1 || true
}
stop_wine() { wineserver -k >/dev/null 2>&1 || true; }

# Shared by the build, test and demo scripts: where things are, and how to run Wine quietly.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
builds="$root/build"
jobs=$(nproc)

configure_and_build() { # name, extra cmake arguments...
  local name=$1; shift
  cmake -S "$root" -B "$builds/$name" -G Ninja "$@" >/dev/null
  cmake --build "$builds/$name" -j "$jobs"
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

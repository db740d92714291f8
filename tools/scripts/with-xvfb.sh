#!/usr/bin/env bash
# Runs a command with DISPLAY set to a private Xvfb server and returns the command's exit code:
#   with-xvfb.sh CMD [ARGS...]
set -uo pipefail
if [ $# -eq 0 ]; then
  echo "usage: $0 CMD [ARGS...]" >&2
  exit 2
fi
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "with-xvfb: Xvfb is not installed (apt-get install xvfb)" >&2
  exit 2
fi

# The first display number with neither a lock file nor a socket.
display=
for n in $(seq 90 199); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
    display=$n
    break
  fi
done
if [ -z "$display" ]; then
  echo "with-xvfb: no free display number" >&2
  exit 2
fi

Xvfb ":$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
stop_xvfb() { kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; }
trap stop_xvfb EXIT

# Wait until the server takes connections (at most 10 s).
for _ in $(seq 1 100); do
  [ -e "/tmp/.X11-unix/X$display" ] && break
  if ! kill -0 "$xvfb_pid" 2>/dev/null; then
    # Another server took the number between our check and its start.
    echo "with-xvfb: Xvfb :$display did not start" >&2
    exit 2
  fi
  sleep 0.1
done

DISPLAY=":$display" "$@"
status=$?
exit $status

#!/usr/bin/env bash
# Builds the program (and only what this runs: the program, the tool and the
# virtual logger), starts the virtual logger on a pseudo-terminal and the
# program connected to it. Closing the program ends the virtual logger.
# Without a display the program runs under a virtual X server (xvfb-run).
# Every argument goes to the program: scripts/run.sh --lang en
# The build folder is build/, or $ZORV_BUILD_DIR.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${ZORV_BUILD_DIR:-$here/build}"
"$here/scripts/setup.sh" --run "$build"

vlogger="$build/tools/vlogger/vlogger"
app="$build/src/zorv_updater"
fifo="$(mktemp -u)"
mkfifo "$fifo"
"$vlogger" --exit-on-stdin-eof <"$fifo" >"$fifo.out" &
vlogger_pid=$!
exec 3>"$fifo"   # the logger's stdin: it ends when this script does
cleanup() { exec 3>&-; kill "$vlogger_pid" 2>/dev/null || true; wait "$vlogger_pid" 2>/dev/null || true; rm -f "$fifo" "$fifo.out"; }
trap cleanup EXIT

root=""
for _ in $(seq 1 200); do
  root="$(sed -n 's/^ZORV_SYSROOT=//p' "$fifo.out" 2>/dev/null | head -n1)"
  [ -n "$root" ] && break
  sleep 0.05
done
[ -n "$root" ] || { echo "the virtual logger did not start" >&2; exit 1; }
echo "Virtual logger at $root (control: echo unplug > $root/control)"

export ZORV_SYSROOT="$root"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  "$app" "$@"
else
  echo "No display: running under a virtual X server."
  xvfb-run -a -s "-screen 0 1280x1024x24" "$app" "$@"
fi

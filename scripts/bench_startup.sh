#!/usr/bin/env bash
# Start-up benchmark: the program against an empty system root, and a minimal
# Qt window with one label in the same font, each started several times on a
# virtual X display with a window manager (openbox); prints the medians of
# exec-to-map time and resident memory, and their ratios.
#
# With --instructions it counts instead, under valgrind's callgrind, the
# instructions each program executes until it handles its window's map and
# until its first paint reaches the window (the first flush of its backing
# store). The counts hardly depend on the machine's load, so they compare
# builds on a busy machine; the map alone flatters a window that does its
# font and text work after it (the minimal window does), the first paint
# does not.
# Usage: scripts/bench_startup.sh [--instructions] [runs=7] [build-dir]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
mode=time
if [ "${1:-}" = "--instructions" ]; then
  mode=instructions
  shift
fi
runs="${1:-7}"
build="${2:-$here/build}"
need=()
command -v openbox >/dev/null || need+=(openbox)
command -v Xvfb >/dev/null || need+=(xvfb)
[ "$mode" = time ] || command -v valgrind >/dev/null || need+=(valgrind)
if ((${#need[@]})); then
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${need[@]}"
fi
cmake --build "$build" --target zorv_updater zorv_minimal_window zorv_startup_bench >/dev/null
work="$(mktemp -d)"
mkdir -p "$work/root" "$work/runtime"
chmod 700 "$work/runtime"
display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
wm=""
cleanup() { kill $wm "$xvfb" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
for _ in $(seq 1 100); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.05; done
DISPLAY="$display" openbox >/dev/null 2>&1 &
wm=$!
sleep 1
export DISPLAY="$display" QT_QPA_PLATFORM=xcb ZORV_SYSROOT="$work/root" XDG_RUNTIME_DIR="$work/runtime"

if [ "$mode" = time ]; then
  "$build/bench/zorv_startup_bench" "$runs" "$build/src/zorv_updater" -- "$build/bench/zorv_minimal_window"
  exit 0
fi

# Prints "<to the map> <to the first paint>" for one start of program $1.
count_once() {
  local out="$work/callgrind" pid first="" n
  rm -f "$out".*
  valgrind --tool=callgrind --callgrind-out-file="$out.%p" \
    --dump-before='QXcbWindow::handleMapNotifyEvent*' --dump-after='QWidgetRepaintManager::flush(QWidget*,*' \
    "$1" >/dev/null 2>&1 &
  pid=$!
  # Dump 1 ends where the map is handled, dump 2 where the first paint is flushed.
  for n in $(seq 1 1200); do
    if [ -e "$out.$pid.2" ] && grep -q '^totals:' "$out.$pid.2"; then first=ok; break; fi
    sleep 0.1
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if [ -z "$first" ]; then
    echo "$1: no first paint within 120 s" >&2
    return 1
  fi
  local map paint
  map=$(sed -n 's/^totals: //p' "$out.$pid.1")
  paint=$(sed -n 's/^totals: //p' "$out.$pid.2")
  echo "$map $((map + paint))"
}

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

: >"$work/program"
: >"$work/minimal"
for _ in $(seq 1 "$runs"); do
  count_once "$build/src/zorv_updater" >>"$work/program"
  count_once "$build/bench/zorv_minimal_window" >>"$work/minimal"
done
pm=$(cut -d' ' -f1 "$work/program" | median)
pp=$(cut -d' ' -f2 "$work/program" | median)
mm=$(cut -d' ' -f1 "$work/minimal" | median)
mp=$(cut -d' ' -f2 "$work/minimal" | median)
awk -v pm="$pm" -v pp="$pp" -v mm="$mm" -v mp="$mp" -v runs="$runs" 'BEGIN {
  printf "program:        %7.1f M instructions to the window'"'"'s map, %7.1f M to its first paint (median of %d)\n", pm / 1e6, pp / 1e6, runs
  printf "minimal window: %7.1f M, %7.1f M\n", mm / 1e6, mp / 1e6
  printf "ratio:          %7.2fx to the map, %5.2fx to the first paint\n", pm / mm, pp / mp
}'

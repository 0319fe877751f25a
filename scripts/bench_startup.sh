#!/usr/bin/env bash
# Start-up benchmark: the program against an empty system root, and a minimal
# Qt window with one label in the same font, each started several times on a
# virtual X display with a window manager (openbox); prints the medians of
# exec-to-map time and resident memory, and their ratios.
# Usage: scripts/bench_startup.sh [runs=7] [build-dir]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-7}"
build="${2:-$here/build}"
need=()
command -v openbox >/dev/null || need+=(openbox)
command -v Xvfb >/dev/null || need+=(xvfb)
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
cleanup() { kill "$wm" "$xvfb" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
for _ in $(seq 1 100); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.05; done
DISPLAY="$display" openbox >/dev/null 2>&1 &
wm=$!
sleep 1
DISPLAY="$display" QT_QPA_PLATFORM=xcb ZORV_SYSROOT="$work/root" XDG_RUNTIME_DIR="$work/runtime" \
  "$build/bench/zorv_startup_bench" "$runs" "$build/src/zorv_updater" -- "$build/bench/zorv_minimal_window"

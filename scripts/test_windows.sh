#!/usr/bin/env bash
# Cross-builds the Windows side of the platform layer (and every plain C++
# source) with mingw-w64 and runs its tests under wine, in a private wine
# prefix that is deleted afterwards. Headless: no display is used.
# Usage: scripts/test_windows.sh [build-dir]   (default: build/windows)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build/windows}"

werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
cmake -S "$here/tests/windows" -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORV_WERROR="$werror" >/dev/null
cmake --build "$build" --parallel "$(nproc)"

WINEPREFIX="$(mktemp -d "${TMPDIR:-/tmp}/zorv-wine.XXXXXX")"
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
cleanup() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT

timeout 180 wineboot --init >/dev/null 2>&1 || { echo "wineboot failed" >&2; exit 1; }
timeout 240 ctest --test-dir "$build" --output-on-failure --timeout 120

#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs one of them.
# Usage: scripts/fuzz.sh <target> [seconds=600] [build-dir]
#   targets: the fuzz/*Fuzz.cpp programs, e.g. dispatcher, status_line
# New inputs go to a scratch corpus beside the build; a crashing input is
# written to the current folder (crash-...): add it to fuzz/regressions/<target>.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
target="${1:?usage: scripts/fuzz.sh <target> [seconds] [build-dir]}"
seconds="${2:-600}"
build="${3:-$here/build-fuzz}"
"$here/scripts/setup.sh" "$here/build" >/dev/null  # the packages (clang comes with them)
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DZORV_FUZZ=ON -DZORV_BUILD_TESTS=OFF -DZORV_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target "${target}_fuzz"
work="$build/corpus/$target"
mkdir -p "$work"
export QT_QPA_PLATFORM=offscreen
# Leak detection is on; the suppressions name libraries whose own caches
# live until the process ends (fontconfig).
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$here/scripts/lsan.supp:print_suppressions=0}"
exec "$build/fuzz/${target}_fuzz" "$work" "$here/fuzz/corpus/$target" \
  -max_total_time="$seconds" -detect_leaks=1 -rss_limit_mb=4096 -print_final_stats=1

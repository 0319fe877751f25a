#!/usr/bin/env bash
# Builds everything and runs every test (unit, window tests offscreen, and the
# integration tests against the virtual logger): first the whole suite built
# with AddressSanitizer and UndefinedBehaviorSanitizer, then the normal build,
# whose ctest summary is the last thing printed.
# Usage: scripts/test.sh [build-dir]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
"$here/scripts/setup.sh" "$build"
export QT_QPA_PLATFORM=offscreen

# The sanitizer build: tests and fuzz regression inputs, no benchmarks.
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
cmake -S "$here" -B "$build-sanitize" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORV_WERROR="$werror" \
  -DZORV_SANITIZE=ON -DZORV_BUILD_BENCH=OFF >/dev/null
cmake --build "$build-sanitize" --parallel "$(nproc)"
echo "== test suite under AddressSanitizer and UndefinedBehaviorSanitizer =="
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:strict_string_checks=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$build-sanitize" --output-on-failure --parallel 2

echo "== test suite =="
ctest --test-dir "$build" --output-on-failure --parallel 2

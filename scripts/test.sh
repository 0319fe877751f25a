#!/usr/bin/env bash
# Builds everything and runs every test: the Windows layer's tests under wine,
# the checks of the Debian package, the whole suite built with
# AddressSanitizer and UndefinedBehaviorSanitizer, and last the normal suite
# (unit, window tests offscreen, integration tests against the virtual
# logger), whose ctest summary is the last thing printed. Any failure fails
# the run.
# Usage: scripts/test.sh [build-dir]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
"$here/scripts/setup.sh" "$build"
export QT_QPA_PLATFORM=offscreen
status=0

# Every C++ file laid out as .clang-format says.
"$here/scripts/check_format.sh" || { status=1; echo "FAILED: the layout check (above)"; }
# The Windows layer, cross-built and run under wine.
"$here/scripts/test_windows.sh" "$build/windows" || { status=1; echo "FAILED: the Windows layer under wine (above)"; }
# The Debian package: lintian, contents; under CI also install and remove it.
"$here/scripts/check_package.sh" "$build" || { status=1; echo "FAILED: the Debian package (above)"; }

# The sanitizer build: tests and fuzz regression inputs, no benchmarks.
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
cmake -S "$here" -B "$build-sanitize" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORV_WERROR="$werror" \
  -DZORV_SANITIZE=ON -DZORV_BUILD_BENCH=OFF >/dev/null
cmake --build "$build-sanitize" --parallel "$(nproc)"
echo "== the suite under AddressSanitizer and UndefinedBehaviorSanitizer =="
# Leak detection is on; scripts/lsan.supp names the libraries whose own
# caches live until the process ends.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1 \
LSAN_OPTIONS="suppressions=$here/scripts/lsan.supp:print_suppressions=0" \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$build-sanitize" --output-on-failure --parallel 2 \
  || { status=1; echo "FAILED: the suite under the sanitizers (above)"; }

echo "== the suite =="
ctest --test-dir "$build" --output-on-failure --parallel 2 || status=1
exit "$status"

#!/usr/bin/env bash
# Builds everything and runs every test (unit, window tests offscreen, and the
# integration tests against the virtual logger), the Windows layer's tests
# under wine, and the checks of the Debian package.
# Usage: scripts/test.sh [build-dir]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
"$here/scripts/setup.sh" "$build"

# The Windows layer, cross-built and run under wine; its failure fails the run
# after the main suite, whose summary stays the last thing printed.
status=0
"$here/scripts/test_windows.sh" "$build/windows" || { status=1; echo "FAILED: the Windows layer under wine (above)"; }
# The Debian package: lintian, contents; under CI also install and remove it.
"$here/scripts/check_package.sh" "$build" || { status=1; echo "FAILED: the Debian package (above)"; }

export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure --parallel 2 || status=1
exit "$status"

#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing), then
# configures and builds.
#
#   scripts/setup.sh [build-dir]        everything: the program, the tool, the
#                                       virtual logger, tests, benchmarks, and
#                                       what the test run needs (wine and
#                                       mingw-w64, lintian, the sanitizers)
#   scripts/setup.sh --run [build-dir]  only what scripts/run.sh runs: the
#                                       program, the tool and the virtual
#                                       logger, and the packages they need
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
mode=all
if [ "${1:-}" = "--run" ]; then
  mode=run
  shift
fi
build="${1:-$here/build}"

# What building and showing the program needs.
packages=(
  cmake ninja-build g++ pkg-config ccache
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qt6-svg-dev qt6-qpa-plugins libgl-dev
  libqt6sql6-sqlite libqt6sql6-psql postgresql
  qt6-l10n-tools qt6-tools-dev qt6-translations-l10n
  fonts-noto-cjk xvfb xauth
)
# What the tests, benchmarks and checks need besides.
if [ "$mode" = all ]; then
  packages+=(
    libgtest-dev libgmock-dev libbenchmark-dev
    python3 python3-pandas poppler-utils
    clang clang-format libclang-rt-14-dev
    g++-mingw-w64-x86-64-posix wine wine64
    dpkg-dev lintian desktop-file-utils appstream
  )
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
if [ "$mode" = all ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORV_WERROR="$werror" \
    -DZORV_BUILD_TESTS=ON -DZORV_BUILD_BENCH=ON >/dev/null
  cmake --build "$build" --parallel "$(nproc)"
else
  # A build folder made for the tests keeps its tests; a new one leaves them
  # out, so their libraries need not be installed.
  if [ -f "$build/CMakeCache.txt" ]; then
    cmake -S "$here" -B "$build" >/dev/null
  else
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORV_WERROR="$werror" \
      -DZORV_BUILD_TESTS=OFF -DZORV_BUILD_BENCH=OFF >/dev/null
  fi
  cmake --build "$build" --parallel "$(nproc)" --target zorv_updater zorv vlogger
fi

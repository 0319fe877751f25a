#!/usr/bin/env bash
# Builds the Debian package and checks it: lintian (no errors, no warnings),
# its contents, the desktop entry and AppStream data. Under CI (or with
# --install) it also installs the package with apt, runs the installed
# program's and command-line tool's --version and --help, loads the tool's
# bash completion, and removes the package again, checking that nothing of it
# is left behind. Installing needs root.
# Usage: scripts/check_package.sh [build-dir] [--install]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$here/build"
install=no
[ "${CI:-}" = "true" ] && install=yes
for arg in "$@"; do
  case "$arg" in
    --install) install=yes ;;
    *) build="$arg" ;;
  esac
done

fail() { echo "package check: $*" >&2; exit 1; }

build="$(cd "$build" && pwd)"
log="$(mktemp)"
cmake --build "$build" --target package >"$log" 2>&1 || { cat "$log"; rm -f "$log"; fail "cpack failed"; }
rm -f "$log"
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
deb="$build/zorv-updater_${version}_amd64.deb"
[ -f "$deb" ] || fail "no package at $deb"
echo "Package: $deb"

depends="$(dpkg-deb -f "$deb" Depends)"
grep -q 'qt6-translations-l10n' <<<"$depends" || fail "the package does not depend on qt6-translations-l10n (Qt's Japanese texts)"

lintian --fail-on error,warning "$deb" 2>&1 | grep -v "running with root privileges" || true
[ "${PIPESTATUS[0]}" -eq 0 ] || fail "lintian found errors or warnings"

contents="$(dpkg-deb -c "$deb" | awk '{print $6}')"
for path in ./usr/bin/zorv_updater \
            ./usr/bin/zorv \
            ./usr/share/man/man1/zorv_updater.1.gz \
            ./usr/share/man/man1/zorv.1.gz \
            ./usr/share/bash-completion/completions/zorv \
            ./usr/share/applications/zorv-updater.desktop \
            ./usr/share/icons/hicolor/48x48/apps/zorv-updater.png \
            ./usr/share/icons/hicolor/128x128/apps/zorv-updater.png \
            ./usr/share/icons/hicolor/256x256/apps/zorv-updater.png \
            ./usr/share/icons/hicolor/scalable/apps/zorv-updater.svg \
            ./lib/udev/rules.d/70-zorv-logger.rules; do
  grep -qxF "$path" <<<"$contents" || fail "$path is not in the package"
done

unpacked="$(mktemp -d)"
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
desktop-file-validate "$unpacked/usr/share/applications/zorv-updater.desktop" || fail "desktop entry not valid"
appstreamcli validate --no-net --pedantic "$unpacked"/usr/share/metainfo/*.metainfo.xml >/dev/null \
  || fail "AppStream data not valid"

if [ "$install" = yes ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt_log="$unpacked.apt.log"
  apt-get install -y -qq "$deb" >"$apt_log" 2>&1 || { cat "$apt_log"; fail "apt-get install $deb failed"; }
  got="$(/usr/bin/zorv_updater --version)"
  [ "$got" = "zorv_updater $version" ] || fail "installed --version printed '$got'"
  /usr/bin/zorv_updater --help | grep -q -- "--version" || fail "installed --help is wrong"
  got="$(/usr/bin/zorv --version)"
  [ "$got" = "zorv $version" ] || fail "installed zorv --version printed '$got'"
  /usr/bin/zorv --help | grep -q -- "firmware-update" || fail "installed zorv --help is wrong"
  bash -c 'source /usr/share/bash-completion/completions/zorv && complete -p zorv' >/dev/null \
    || fail "the installed bash completion does not register zorv"
  apt-get purge -y -qq zorv-updater >"$apt_log" 2>&1 || { cat "$apt_log"; fail "apt-get purge failed"; }
  rm -f "$apt_log"
  while read -r path; do
    [ -d "$unpacked/$path" ] && continue
    [ ! -e "/$path" ] || fail "/$path is left behind after removal"
  done < <(cd "$unpacked" && find . -mindepth 1 | sed 's|^\./||')
  ! dpkg-query -W zorv-updater >/dev/null 2>&1 || fail "the package is still known to dpkg"
  echo "Package installs, runs zorv_updater's and zorv's --version and --help, and removes cleanly."
fi
echo "Package checks passed."

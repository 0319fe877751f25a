#!/usr/bin/env bash
# Fails when a file of the core library's rooms includes a Qt header that is
# not Qt Core's, Qt Serial Port's or Qt SQL's (Qt SQL serves the recording
# archive), such as Qt Gui's, Widgets' or Print Support's, or a form. Qt's
# include root is shared by every module, so the compiler alone would accept
# <QtWidgets/QWidget> or <QPainter> in a core file; this reads every include
# and asks which module's folder holds the header.
# Usage: scripts/check_core_includes.sh <qt-include-root> [src-dir]
set -euo pipefail
qt="${1:?the Qt include root, e.g. /usr/include/x86_64-linux-gnu/qt6}"
src="${2:-$(cd "$(dirname "$0")/.." && pwd)/src}"
# The command-line tool is held to the same rule: it runs without a display.
core_rooms=(platform core archive protocol link session settings data graph firmware analysis cli)
allowed=(QtCore QtSerialPort QtSql)
[[ -d "$qt/QtCore" ]] || { echo "no QtCore under $qt"; exit 2; }
status=0
checked=0
for room in "${core_rooms[@]}"; do
  [[ -d "$src/$room" ]] || continue
  while IFS= read -r -d '' file; do
    checked=$((checked + 1))
    while IFS= read -r header; do
      module=""
      if [[ "$header" == */* ]]; then
        module="${header%%/*}"
        [[ "$module" == Qt* ]] || continue          # not a Qt header
      else
        [[ "$header" == Q* ]] || continue           # the standard library, system headers
        for dir in "$qt"/Qt*/; do
          if [[ -e "$dir$header" ]]; then module="$(basename "$dir")"; break; fi
        done
        [[ -n "$module" ]] || continue              # not a Qt header either
      fi
      ok=0
      for m in "${allowed[@]}"; do [[ "$module" == "$m" ]] && ok=1; done
      if (( ! ok )); then
        echo "${file#"$src"/}: includes <$header> of $module; the core library links Qt Core, Qt Serial Port and Qt SQL only"
        status=1
      fi
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*<\([^>]*\)>.*/\1/p' "$file")
    if grep -qE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"(ui_|ui/)' "$file"; then
      echo "${file#"$src"/}: includes a form or a widgets room"; status=1
    fi
  done < <(find "$src/$room" -type f \( -name '*.h' -o -name '*.cpp' \) -print0)
  if find "$src/$room" -name '*.ui' | grep -q .; then
    echo "$room: holds a form; forms belong to the widgets library"; status=1
  fi
done
(( checked > 0 )) || { echo "no core files found under $src"; exit 2; }
[[ $status -eq 0 ]] && echo "core: $checked files include only Qt Core, Qt Serial Port and Qt SQL"
exit $status

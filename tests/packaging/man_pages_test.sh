#!/usr/bin/env bash
# The package's man pages (packaging/linux/*.1.in) render without a single
# groff warning, on a UTF-8 terminal and on a plain ASCII one, and zorv's page
# documents every command and option that zorv's bash completion offers (a
# command or option added to one and not to the other fails here).
# Given zorv and docs/cli.md, every command and option that "zorv --help"
# lists must stand in the page's SYNOPSIS and in docs/cli.md as well.
# Usage: man_pages_test.sh <packaging/linux folder> [zorv docs/cli.md]
# Ends with 77 (skipped) when groff is not installed.
set -uo pipefail
dir="${1:?the folder of the man page sources, packaging/linux}"
zorv="${2:-}"
guide="${3:-}"
command -v groff >/dev/null || { echo "groff is not installed"; exit 77; }

status=0
pages=0
for page in "$dir"/*.1.in; do
  pages=$((pages + 1))
  for device in utf8 ascii; do
    warnings="$(sed 's/@PROJECT_VERSION@/1.0/g' "$page" | groff -man -T"$device" -ww -z 2>&1)"
    if [[ -n "$warnings" ]]; then
      echo "FAIL: ${page##*/} (-T$device):"
      echo "$warnings"
      status=1
    fi
  done
done
((pages >= 2)) || { echo "FAIL: expected the man pages of zorv_updater and zorv in $dir"; exit 1; }

# Every word of $1 (one a line) must stand as a whole word in the text $2;
# one that does not fails, naming the text ($3) and the list ($4).
require() {
  local words=$1 text=$2 where=$3 list=$4 word
  while IFS= read -r word; do
    if ! grep -qE "(^|[^a-z-])${word}([^a-z-]|$)" <<<"$text"; then
      echo "FAIL: $where does not mention '$word', which $list lists"
      status=1
    fi
  done <<<"$words"
}

# What the completion offers: the words of its lists of commands and options.
completion="$dir/zorv.bash-completion"
offered="$(sed -n -e 's/^ *local -a commands=(\(.*\))$/\1/p' -e 's/^ *local -a globals=(\(.*\))$/\1/p' \
                  -e 's/^ *[a-z |-]*) options=(\(.*\)) ;;$/\1/p' "$completion" | tr ' ' '\n' | sort -u)"
[[ $(wc -l <<<"$offered") -ge 15 ]] || { echo "FAIL: could not read the commands and options of $completion"; exit 1; }
# The page's text with groff's escaped minus signs as plain ones.
text="$(sed 's/\\-/-/g' "$dir/zorv.1.in")"
require "$offered" "$text" "zorv.1" "the completion"

# What --help lists: the commands (the words after two blanks at the start of
# its command lines) and every option word.
if [[ -n $zorv ]]; then
  help="$("$zorv" --help)" || { echo "FAIL: $zorv --help"; exit 1; }
  listed="$( (sed -n 's/^  \([a-z][a-z-]*\) .*/\1/p' <<<"$help"
              grep -oE '(^|[ [,|])--?[a-z][a-z-]*' <<<"$help" | sed 's/^[ [,|]//') | sort -u)"
  [[ $(wc -l <<<"$listed") -ge 25 ]] || { echo "FAIL: could not read the commands and options of zorv --help"; exit 1; }
  synopsis="$(sed -n '/^\.SH SYNOPSIS/,/^\.SH DESCRIPTION/p' "$dir/zorv.1.in" | sed 's/\\-/-/g')"
  require "$listed" "$synopsis" "the SYNOPSIS of zorv.1" "zorv --help"
  [[ -n $guide ]] && require "$listed" "$(cat "$guide")" "${guide##*/}" "zorv --help"
fi

((status == 0)) && echo "$pages man pages render cleanly; zorv.1 documents all $(wc -l <<<"$offered") commands and options of the completion"
exit $status

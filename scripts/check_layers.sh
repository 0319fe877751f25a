#!/usr/bin/env bash
# Checks that the source rooms are layered one way: a file includes only from
# its own room or from rooms below it. The core library's rooms come first;
# the widgets library's rooms (under ui/) and the program's entry sit above.
#   core library (links Qt Core, Qt Serial Port and Qt SQL only):
#     platform                              the layer over Qt Core and the system
#     core                                  shared state, listing, date-times
#     archive                               the recording archive (SQLite, PostgreSQL)
#     protocol                              status lines, commands, code tables
#     link                                  port search
#     session                               one logger's link session
#     settings data graph firmware          features (peers: none includes another)
#     operations                            the logger's operations, each ending as a value
#     analysis                              shocks: events and summary (over the graph's gap rule)
#   the report (links Qt Gui, not Widgets; for the window and the tool):
#     report                                the shock report's PDF and the graph's figure
#   widgets library:
#     ui/widgets                            helpers over Qt Widgets
#     ui/main                               the main window's design and context
#     ui/settings ui/data ui/graph ui/firmware   panels and windows (peers)
#     app                                   the program's entry and main window
#   the command-line tool (links the core library only):
#     cli                                   beside the widgets rooms: includes none of them
set -euo pipefail
src="${1:-$(cd "$(dirname "$0")/.." && pwd)/src}"
declare -A level=([platform]=0 [core]=1 [archive]=2 [protocol]=3 [link]=4 [session]=5
                  [settings]=6 [data]=6 [graph]=6 [firmware]=6 [analysis]=7 [operations]=7 [report]=8
                  [ui/widgets]=9 [cli]=9 [ui/main]=10
                  [ui/settings]=11 [ui/data]=11 [ui/graph]=11 [ui/firmware]=11 [app]=12)
# The room of a path below src: "ui/x" for the widgets rooms, else the first part.
room_of() {
  local path="$1" first="${1%%/*}"
  if [[ "$first" == ui ]]; then local rest="${path#ui/}"; echo "ui/${rest%%/*}"; else echo "$first"; fi
}
status=0
while IFS= read -r -d '' file; do
  room="$(room_of "${file#"$src"/}")"
  [[ -n "${level[$room]+x}" ]] || continue
  while IFS= read -r path; do
    included="$(room_of "$path")"
    [[ -n "${level[$included]+x}" ]] || continue
    [[ "$included" == "$room" ]] && continue
    if (( level[$included] >= level[$room] )); then
      echo "${file#"$src"/}: includes from $included, which is not below $room"
      status=1
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([a-z]*\/[^"]*\)".*/\1/p' "$file")
done < <(find "$src" -type f \( -name '*.h' -o -name '*.cpp' \) -print0)
# Promoted widgets name their header inside the Designer forms.
while IFS= read -r -d '' form; do
  room="$(room_of "${form#"$src"/}")"
  while IFS= read -r path; do
    included="$(room_of "$path")"
    [[ "$included" == "$room" || -z "${level[$included]+x}" ]] && continue
    if (( level[$included] >= level[$room] )); then
      echo "${form#"$src"/}: form names a header in $included, which is not below $room"; status=1
    fi
  done < <(sed -n 's/.*<header>\([a-z]*\/[^<]*\)<.*/\1/p' "$form")
done < <(find "$src" -name '*.ui' -print0)
# The main window's whole form belongs to the window (app) and its displays
# (ui/main); a panel gets its own controls, never the whole form.
while IFS= read -r file; do
  rel="${file#"$src"/}"
  case "$rel" in app/*|ui/main/*) ;; *) echo "$rel: includes the main window's whole form"; status=1 ;; esac
done < <(grep -rlE '#[[:space:]]*include[[:space:]]*"ui_TForm1.h"' "$src" || true)
[[ $status -eq 0 ]] && echo "layers: every include points down"
exit $status

#!/usr/bin/env bash
# Checks that the source rooms are layered one way: a file includes only from
# its own room or from rooms below it.
#   app                                  the program's entry and main window
#   firmware graph data settings         features (peers: none includes another)
#   link                                 port search, poll tick, connect
#   protocol                             dispatcher, status lines, commands
#   core                                 shared state, listing, window context
#   platform                             the layer over Qt and the system
set -euo pipefail
src="${1:-$(cd "$(dirname "$0")/.." && pwd)/src}"
declare -A level=([platform]=0 [core]=1 [protocol]=2 [link]=3
                  [settings]=4 [data]=4 [graph]=4 [firmware]=4 [app]=5)
status=0
while IFS= read -r -d '' file; do
  room="${file#"$src"/}"; room="${room%%/*}"
  [[ -n "${level[$room]+x}" ]] || continue
  while IFS= read -r included; do
    [[ -n "${level[$included]+x}" ]] || continue
    [[ "$included" == "$room" ]] && continue
    if (( level[$included] >= level[$room] )); then
      echo "${file#"$src"/}: includes from $included, which is not below $room"
      status=1
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([a-z]*\)\/.*/\1/p' "$file")
done < <(find "$src" -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.ui' \) -print0)
# Promoted widgets name their header inside the Designer forms.
while IFS= read -r -d '' form; do
  room="${form#"$src"/}"; room="${room%%/*}"
  while IFS= read -r included; do
    [[ "$included" == "$room" || -z "${level[$included]+x}" ]] && continue
    if (( level[$included] >= level[$room] )); then
      echo "${form#"$src"/}: form names a header in $included, which is not below $room"; status=1
    fi
  done < <(sed -n 's/.*<header>\([a-z]*\)\/.*/\1/p' "$form")
done < <(find "$src" -name '*.ui' -print0)
[[ $status -eq 0 ]] && echo "layers: every include points down"
exit $status

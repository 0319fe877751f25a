#!/usr/bin/env bash
# Renders the architecture pictures (docs/architecture/*.dot) to SVG with
# Graphviz, installing Debian's graphviz package when it is missing.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
if ! command -v dot >/dev/null; then
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends graphviz
fi
for source in "$here"/docs/architecture/*.dot; do
  dot -Tsvg "$source" -o "${source%.dot}.svg"
done

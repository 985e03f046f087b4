#!/bin/sh
# run_script.sh GAME SCRIPT: runs a headless script on a fresh, empty data directory.
# Screenshots with relative names are written to (and removed with) the same temporary place.
set -eu
game="$1"
script="$2"
work="$(mktemp -d "${TMPDIR:-/tmp}/estrellas-e2e.XXXXXX")"
trap 'rm -rf "$work"' EXIT
cd "$work"
"$game" --headless --data-dir "$work/data" --script "$script"

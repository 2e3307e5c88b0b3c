#!/usr/bin/env bash
# Runs every benchmark program in the program folder and prints its figures.
set -euo pipefail
BIN=${1:-build}/bin
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
found=0
for b in "$BIN"/bench_*; do
  [ -x "$b" ] || continue
  found=1
  echo "== $(basename "$b")"
  "$b"
done
[ "$found" -eq 1 ] || echo "No benchmark programs are built yet."

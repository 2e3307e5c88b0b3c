#!/usr/bin/env bash
# Runs every benchmark program in the program folder and prints its figures. A program that fails is reported and
# the others still run: the figures mark missed goals themselves. Ordinary priority, whoever runs it.
set -uo pipefail
BIN=${1:-build}/bin
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
found=0
for b in "$BIN"/bench_*; do
  [ -x "$b" ] || continue
  found=1
  echo "== $(basename "$b") (machine load $(cut -d' ' -f1-3 /proc/loadavg))"
  "$b" || echo "== $(basename "$b") ended with exit status $?"
done
[ "$found" -eq 1 ] || echo "No benchmark programs are built yet."

#!/usr/bin/env bash
# Starts the suite from the program folder: the studio when it is built, else the engine.
set -euo pipefail
BIN=${1:-build}/bin
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-xcb}
if [ -x "$BIN/LumascripStudio" ]; then
  exec "$BIN/LumascripStudio" "${@:2}"
fi
exec "$BIN/LumascripEngine" "${@:2}"

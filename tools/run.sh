#!/usr/bin/env bash
# Starts the suite from the program folder: the studio when it is built, else the engine.
# `run.sh --check-display` only checks that there is a display to start on (make run does it before building).
set -euo pipefail
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-xcb}
if [ "$QT_QPA_PLATFORM" = xcb ] && [ -z "${DISPLAY:-}" ]; then
  echo "No X display: set DISPLAY (an X11 session, XWayland, or an Xvfb such as 'Xvfb :5 -screen 0 1920x1080x24 &' with DISPLAY=:5)." >&2
  exit 1
fi
[ "${1:-}" = --check-display ] && exit 0
BIN=${1:-build}/bin
if [ -x "$BIN/LumascripStudio" ]; then
  exec "$BIN/LumascripStudio" "${@:2}"
fi
exec "$BIN/LumascripEngine" "${@:2}"

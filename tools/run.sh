#!/usr/bin/env bash
# Starts the suite from the program folder: the studio when it is built, else the engine.
set -euo pipefail
BIN=${1:-build}/bin
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-xcb}
if [ "$QT_QPA_PLATFORM" = xcb ] && [ -z "${DISPLAY:-}" ]; then
  echo "No X display: set DISPLAY (an X11 session, XWayland, or an Xvfb such as 'Xvfb :5 -screen 0 1920x1080x24 &' with DISPLAY=:5)." >&2
  exit 1
fi
if [ -x "$BIN/LumascripStudio" ]; then
  exec "$BIN/LumascripStudio" "${@:2}"
fi
exec "$BIN/LumascripEngine" "${@:2}"

#!/usr/bin/env bash
# Runs every test. Tests labelled x11 need a display: a private Xvfb is started here and stopped on exit.
set -euo pipefail
BUILD_DIR=${1:-build}

XVFB_PID=""
TMP_DIR=$(mktemp -d)
cleanup() {
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$TMP_DIR"
}
trap cleanup EXIT

# Xvfb takes a free display itself and writes its number once it accepts clients: a display picked here could be
# picked by a run starting at the same moment too.
mkfifo "$TMP_DIR/display"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$TMP_DIR/display" >/dev/null 2>&1 &
XVFB_PID=$!
n=""
read -r -t 120 n <"$TMP_DIR/display" || true
if [ -z "$n" ] || ! kill -0 "$XVFB_PID" 2>/dev/null; then
  echo "Could not start Xvfb for the display tests." >&2
  exit 1
fi
export LUMASCRIP_TEST_DISPLAY=":$n"

cd "$BUILD_DIR"
ctest --output-on-failure -j "$(nproc)" --timeout 600

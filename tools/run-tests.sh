#!/usr/bin/env bash
# Runs every test. Tests labelled x11 need a display: a private Xvfb is started here and stopped on exit.
set -euo pipefail
BUILD_DIR=${1:-build}

XVFB_PID=""
cleanup() { [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true; }
trap cleanup EXIT

for n in $(seq 91 140); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
  Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 1 50); do
    [ -e "/tmp/.X11-unix/X$n" ] && break
    sleep 0.1
  done
  if kill -0 "$XVFB_PID" 2>/dev/null; then
    export LUMASCRIP_TEST_DISPLAY=":$n"
    break
  fi
  XVFB_PID=""
done
[ -n "$XVFB_PID" ] || { echo "Could not start Xvfb for the display tests." >&2; exit 1; }

cd "$BUILD_DIR"
ctest --output-on-failure -j "$(nproc)" --timeout 600

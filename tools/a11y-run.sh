#!/usr/bin/env bash
# Runs a program with the accessibility bridge up, as on a desktop with a screen reader: a private session bus, the
# accessibility bus on it (at-spi2-core) and Qt told to use it. Needs an X display in DISPLAY.
#   tools/a11y-run.sh build/bin/bench_mos_list
set -euo pipefail
[ -n "${DISPLAY:-}" ] || { echo "Set DISPLAY to an X display." >&2; exit 1; }
launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || { echo "The accessibility bus is not installed (apt-get install at-spi2-core)." >&2; exit 1; }
if [ -z "${LUMASCRIP_A11Y_BUS:-}" ]; then
  exec env LUMASCRIP_A11Y_BUS=1 dbus-run-session -- "$0" "$@"
fi
"$launcher" --launch-immediately >/dev/null 2>&1 &
bus=$!
trap 'kill "$bus" 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do
  dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
    string:org.a11y.Bus 2>/dev/null | grep -q true && break
  sleep 0.1
done
QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$@"

#!/usr/bin/env bash
# Installs every Debian package the suite needs to build, run and test; does nothing when all are present.
# Names are real package names (a virtual name never shows as installed and would run apt every time).
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-serialport-dev libqt6opengl6-dev
  libgl-dev libxkbcommon-dev libvulkan-dev
  libxml2-dev libpoppler-cpp-dev libcurl4-openssl-dev libzip-dev libssl-dev libudev-dev
  libxcb1-dev libxcb-composite0-dev libxcb-keysyms1-dev libxcb-xtest0-dev libxcb-image0-dev libxcb-shm0-dev
  libx11-dev libx11-xcb-dev
  googletest libgtest-dev libgmock-dev
  xvfb xauth x11-xkb-utils socat xdotool openbox
  fonts-liberation2 fonts-dejavu-core clang-format
  python3-pyftpdlib python3-openssl netcat-openbsd
)
# The studio's newsroom tests run a Node.js client; Debian's when the machine has no node of its own.
command -v node >/dev/null 2>&1 || PACKAGES+=(nodejs)
command -v npm >/dev/null 2>&1 || PACKAGES+=(npm)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"

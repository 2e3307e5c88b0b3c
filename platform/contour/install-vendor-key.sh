#!/bin/sh
# Writes the Contour vendor key of the registry stand-in: its "Install Path" is the program folder, which holds
# the suite's Contour client library. Usage: install-vendor-key.sh <program folder>
# The root is LUMASCRIP_REGISTRY_ROOT, else /etc/lumascrip/registry/ (root rights needed there).
set -eu
if [ "$#" -ne 1 ] || [ ! -d "$1" ]; then
    echo "usage: $0 <program folder>" >&2
    exit 2
fi
dizin=$(cd "$1" && pwd -P)/
kok=${LUMASCRIP_REGISTRY_ROOT:-/etc/lumascrip/registry/}
anahtar="${kok%/}/SOFTWARE/Contour Design"
mkdir -p "$anahtar"
gecici=$(mktemp "$anahtar/.Install Path.XXXXXX")
printf '%s\n' "$dizin" > "$gecici"
chmod 0644 "$gecici"
mv -f "$gecici" "$anahtar/Install Path"
echo "Contour vendor key: Install Path = $dizin"

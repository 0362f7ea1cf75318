#!/usr/bin/env bash
# Installs the Debian packages the program, its tests, its benchmarks and its package need, and
# any more named as arguments; skips the package manager altogether when everything is already
# there.
set -euo pipefail

packages=(
    cmake g++ ninja-build pkg-config
    qt6-base-dev qt6-httpserver-dev qt6-websockets-dev libqrencode-dev libpulse-dev libsqlite3-dev libxml2-dev libsodium-dev
    postgresql libpq-dev
    fonts-liberation fonts-crosextra-carlito fontconfig
    python3 libxml2-utils xvfb x11-apps imagemagick poppler-utils sox pulseaudio
    clang libclang-rt-14-dev
    dpkg-dev desktop-file-utils
    "$@"
)

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [ "$status" = "install ok installed" ] || missing+=("$package")
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get update
    "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

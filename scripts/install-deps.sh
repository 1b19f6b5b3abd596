#!/usr/bin/env bash
# Installs every Debian package that building, testing and running Ferrowind need.
# Idempotent and quiet when everything is present.
set -euo pipefail

packages=(
    g++ cmake make ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-charts-dev libqt6opengl6-dev qt6-qpa-plugins libgl-dev
    libgtest-dev libgmock-dev libbenchmark-dev libxxhash-dev
    xvfb xauth fonts-dejavu-core
    # The upgrade speaks HTTPS only: Qt's OpenSSL TLS plugin (in libqt6network6) loads
    # libssl3 at run time and checks the server against the system's certificates; the
    # upgrade tests make their server's certificate with the openssl command.
    libqt6network6 libssl3 ca-certificates openssl
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
echo "install-deps: installing ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null

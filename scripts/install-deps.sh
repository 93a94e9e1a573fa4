#!/bin/sh
# Installs the Debian packages that building, running and testing pyatnashki need, only those missing.
set -eu

packages="g++ cmake ninja-build pkg-config make libx11-dev libfreetype-dev libfontconfig-dev \
libsystemd-dev libpng-dev libgtest-dev libbenchmark-dev fonts-liberation2 xvfb xdotool x11-utils \
x11-apps openbox python3 dbus-daemon clang valgrind"

missing=""
for package in $packages; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $package"
    fi
done

if [ -z "$missing" ]; then
    exit 0
fi

echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then
    sudo=""
else
    sudo="sudo"
fi
$sudo apt-get update
# shellcheck disable=SC2086 # the list is meant to split into words
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends $missing

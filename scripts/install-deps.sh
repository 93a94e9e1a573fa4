#!/bin/sh
# Installs the Debian packages pyatnashki needs, only those missing: `play` (the default) what
# building and playing the game need, `deb` adds what building its Debian package needs, `test`
# adds everything the tests, the proofs under stress and the package checks use, `windows` what
# cross-building for Windows and testing under wine need.
set -eu

usage() {
    echo "usage: $0 [play|deb|test|windows]" >&2
    exit 2
}

# To build the game and to run it (fonts-liberation2 is the face it draws with; libsystemd-dev
# gives the headers of the D-Bus library that log-off loads at run time; the Wayland libraries,
# the protocols' XML and wayland-scanner give the native Wayland windows).
play="g++ cmake ninja-build pkg-config make libx11-dev libfreetype-dev libfontconfig-dev \
libsystemd-dev libpng-dev fonts-liberation2 libwayland-dev libwayland-bin wayland-protocols libxkbcommon-dev"
# To build the Debian package.
deb="debhelper dpkg-dev"
# To test: the suites and benchmarks, the private X server and bus, the real program driven in
# it and a window manager around it, the fuzzer's and sanitizers' runtimes, memcheck, and the
# checks of the package; the accessibility bus and a screen reader's client library; a fixed
# two-layout keyboard and XTest for typing.
test="libgtest-dev libgmock-dev libbenchmark-dev xvfb xdotool x11-utils x11-apps openbox python3 \
dbus-daemon clang libclang-rt-dev valgrind lintian appstream desktop-file-utils at-spi2-core python3-pyatspi \
x11-xkb-utils libxtst6 sway wtype grim"

# To build for Windows and test there: the mingw-w64 cross compiler with posix threads, the
# font the program carries (fonts-liberation2), GoogleTest's sources to build for Windows, the
# installer's and the icon's tools, wine to run the result, and a private X server (with the
# xauth that xvfb-run needs), its keyboard layouts and a typist for the game played under wine.
windows="g++-mingw-w64-x86-64-posix cmake ninja-build make fonts-liberation2 googletest nsis icoutils \
wine wine64 xvfb xauth xdotool x11-utils x11-xkb-utils python3"

case "${1:-play}" in
    play) packages=$play ;;
    deb) packages="$play $deb" ;;
    test) packages="$play $deb $test" ;;
    windows) packages=$windows ;;
    *) usage ;;
esac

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
# shellcheck disable=SC2086 # the list is meant to split into words
if [ "$(id -u)" -eq 0 ]; then
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing
elif command -v sudo >/dev/null 2>&1; then
    sudo apt-get update
    sudo DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing
else
    # A bare Debian installed with a root password has no sudo: ask for that password once.
    su root -c "apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends$missing"
fi

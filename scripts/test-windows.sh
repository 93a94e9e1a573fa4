#!/bin/sh
# Cross-builds the game's test suites for Windows (mingw-w64) into the folder given (build-windows
# by default) and runs them through ctest under wine: a private wine prefix made for this run and
# removed after it, and one persistent wineserver for all the tests, so that each test program
# starts in a fraction of a second instead of booting wine again. The Linux game is built beside
# it, for the comparison of the two main windows.
set -eu
cd "$(dirname "$0")/.."
build=${1:-build-windows}

# The Linux build's game, whose main window the game under wine must draw pixel for pixel alike.
mkdir -p "$build/linux-game"
linux_build=$(cd "$build/linux-game" && pwd)
cmake -S . -B "$linux_build" -G Ninja -DPYATNASHKI_TESTS=OFF -DPYATNASHKI_BENCHMARKS=OFF
cmake --build "$linux_build" --target pyatnashki

cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DPYATNASHKI_LINUX_GAME="$linux_build/program/pyatnashki"
cmake --build "$build"

WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/pyatnashki-wine-XXXXXX")
# No debugging chatter, and no offer to install Mono or Gecko into the new prefix.
WINEDEBUG=-all
WINEDLLOVERRIDES="mscoree=;mshtml="
export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES
finish() {
    wineserver -k 2>/dev/null || true
    rm -rf "$WINEPREFIX"
}
trap finish EXIT INT TERM

wineboot --init >/dev/null 2>&1
wineserver --persistent >/dev/null 2>&1 &
ctest --test-dir "$build" --output-on-failure -j2

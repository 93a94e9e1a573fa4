#!/bin/bash
# Measures pyatnashki natively on Wayland beside the Wayland floor (bench/floor/WaylandFloor.cpp, a
# bare wl_shm program shaped like the game's window) in a private sway headless, and the X11 game
# through XWayland where Xwayland is installed; prints a table.
# Usage: bench/run-wayland.sh [--runs N] [--idle-seconds S] [--idle-rounds N] [--scale N]; BUILD=folder.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD:-$root/build}"
game="$build/program/pyatnashki"
for tool in sway swaymsg wtype wayland-scanner; do
    command -v "$tool" >/dev/null || { echo "$tool is missing: scripts/install-deps.sh test installs it" >&2; exit 1; }
done
# Xwayland runs the X11 game beside the native one, for comparison; installed when missing.
if ! command -v Xwayland >/dev/null; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get install -y --no-install-recommends xwayland || {
        $sudo apt-get update && $sudo apt-get install -y --no-install-recommends xwayland
    }
fi
if [ ! -x "$game" ]; then
    cmake -S "$root" -B "$build" -G Ninja
    cmake --build "$build" --target pyatnashki
fi

# The floor is a bare program, built here with the xdg-shell glue wayland-scanner makes for it.
floor="$build/bench-probe/wayland-floor"
mkdir -p "$build/bench-probe/wayland"
if [ ! -x "$floor" ] || [ "$root/bench/floor/WaylandFloor.cpp" -nt "$floor" ]; then
    xml="$(pkg-config --variable=pkgdatadir wayland-protocols)/stable/xdg-shell/xdg-shell.xml"
    wayland-scanner client-header "$xml" "$build/bench-probe/wayland/xdg-shell-client-protocol.h"
    wayland-scanner private-code "$xml" "$build/bench-probe/wayland/xdg-shell-protocol.c"
    gcc -O2 -c "$build/bench-probe/wayland/xdg-shell-protocol.c" -o "$build/bench-probe/wayland/xdg-shell.o"
    g++ -std=c++20 -O2 -Wall -Wextra -Werror -I"$build/bench-probe/wayland" "$root/bench/floor/WaylandFloor.cpp" \
        "$build/bench-probe/wayland/xdg-shell.o" -o "$floor" -lwayland-client
fi

exec python3 "$root/bench/wayland.py" --game "$game" --floor "$floor" "$@"

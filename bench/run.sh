#!/bin/bash
# Measures pyatnashki beside the reference fifteen puzzle (sgt-fifteen) and the floor (bench/floor, a bare
# Xlib program shaped like the game's window) on a private Xvfb and prints a table.
# Usage: bench/run.sh [accessibility] [--runs N] [--idle-seconds S] [--idle-rounds N] [--clicks N] [--scale N]; BUILD=folder picks another build folder.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD:-$root/build}"
game="$build/program/pyatnashki"
reference=/usr/games/sgt-fifteen

missing=""
command -v Xvfb >/dev/null || missing="$missing xvfb"
command -v xdotool >/dev/null || missing="$missing xdotool"
[ -x "$reference" ] || missing="$missing sgt-puzzles"
# The probe loads the damage extension's library to see when a window gets its final picture.
/sbin/ldconfig -p 2>/dev/null | grep -q 'libXdamage\.so\.1 ' || missing="$missing libxdamage1"
if [ -n "$missing" ]; then
    echo "Installing:$missing"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    # shellcheck disable=SC2086 # the list is meant to split into words
    $sudo apt-get install -y --no-install-recommends $missing || {
        $sudo apt-get update && $sudo apt-get install -y --no-install-recommends $missing
    }
fi

if [ ! -x "$game" ]; then
    cmake -S "$root" -B "$build" -G Ninja
    cmake --build "$build" --target pyatnashki
fi

# The probe starts programs and clicks, and the floor is the bare program to compare with; plain
# Xlib both, so they are built here rather than by CMake.
mkdir -p "$build/bench-probe"
if [ ! -x "$build/bench-probe/xprobe" ] || [ "$root/bench/probe/XProbe.cpp" -nt "$build/bench-probe/xprobe" ]; then
    g++ -std=c++20 -O2 -Wall -Wextra -Werror "$root/bench/probe/XProbe.cpp" -o "$build/bench-probe/xprobe" -lX11 -ldl
fi
if [ ! -x "$build/bench-probe/floor" ] || [ "$root/bench/floor/Floor.cpp" -nt "$build/bench-probe/floor" ]; then
    g++ -std=c++20 -O2 -Wall -Wextra -Werror "$root/bench/floor/Floor.cpp" -o "$build/bench-probe/floor" -lX11
fi

# bench/run.sh accessibility [--runs N]: what screen readers cost, with no session bus, a bus without the
# accessibility service, and the accessibility bus running.
if [ "${1:-}" = accessibility ]; then
    shift
    exec python3 "$root/bench/accessibility.py" --game "$game" --floor "$build/bench-probe/floor" \
        --probe "$build/bench-probe/xprobe" "$@"
fi

exec python3 "$root/bench/measure.py" --game "$game" --reference "$reference" \
    --floor "$build/bench-probe/floor" --probe "$build/bench-probe/xprobe" "$@"

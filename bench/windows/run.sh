#!/bin/bash
# Measures pyatnashki.exe beside the bare Win32 floor under wine on a private Xvfb and prints a table.
# Usage: bench/windows/run.sh [--runs N] [--idle-seconds S] [--idle-rounds N]; BUILD=folder picks the
# Windows build folder (build-windows by default), LINUX_BUILD the one that holds the X probe's build.
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${BUILD:-$root/build-windows}"
game="$build/dist/pyatnashki.exe"
[ -f "$game" ] || { echo "no $game: run make windows first" >&2; exit 1; }
for tool in Xvfb xdotool wine wineboot wineserver x86_64-w64-mingw32-g++-posix; do
    command -v "$tool" >/dev/null || { echo "$tool is missing: scripts/install-deps.sh windows and test" >&2; exit 1; }
done

# The probe is the Linux bench's (it times the first mapped window on the X server, which is where
# wine's windows appear too); the floor is built here like the game, static and without a console.
mkdir -p "$build/bench-probe"
if [ ! -x "$build/bench-probe/xprobe" ] || [ "$root/bench/probe/XProbe.cpp" -nt "$build/bench-probe/xprobe" ]; then
    g++ -std=c++20 -O2 -Wall -Wextra -Werror "$root/bench/probe/XProbe.cpp" -o "$build/bench-probe/xprobe" -lX11 -ldl
fi
if [ ! -f "$build/bench-probe/floor.exe" ] || [ "$root/bench/floor/Win32Floor.cpp" -nt "$build/bench-probe/floor.exe" ]; then
    x86_64-w64-mingw32-g++-posix -std=c++20 -O2 -s -Wall -Wextra -Werror -static -mwindows \
        "$root/bench/floor/Win32Floor.cpp" -o "$build/bench-probe/floor.exe"
fi

exec python3 "$root/bench/windows/measure_wine.py" --game "$game" --floor "$build/bench-probe/floor.exe" \
    --probe "$build/bench-probe/xprobe" "$@"

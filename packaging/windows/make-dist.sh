#!/bin/sh
# Puts the Windows program, its zip and its installer into <build>/dist, from a cross build.
# Usage: packaging/windows/make-dist.sh <build folder>
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
version=$(sed -n 's/^project(pyatnashki VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
dist="$build/dist"
stage="$build/dist-stage"
rm -rf "$dist" "$stage"
mkdir -p "$dist" "$stage/pyatnashki"

# Without its debugging symbols: a tenth of the size, and nothing a player's machine needs.
x86_64-w64-mingw32-strip -o "$stage/pyatnashki/pyatnashki.exe" "$build/program/pyatnashki.exe"
# The notices in Windows' own line ends, so that Notepad shows them as written.
sed 's/$/\r/' "$root/LICENSE" > "$stage/pyatnashki/LICENSE.txt"
font_licence=/usr/share/doc/fonts-liberation2/copyright
if [ -r "$font_licence" ]; then
    sed 's/$/\r/' "$font_licence" > "$stage/pyatnashki/LICENSE-LiberationSans.txt"
fi
cp "$stage/pyatnashki/pyatnashki.exe" "$dist/"

# The zip holds one folder, so that unpacking it anywhere keeps the program with its notices.
(cd "$stage" && cmake -E tar cf "$dist/pyatnashki-$version-windows-x86_64.zip" --format=zip pyatnashki)

makensis -V2 -DVERSION="$version" -DDIST="$stage/pyatnashki" -DICON="$build/program/pyatnashki.ico" \
    -DOUTFILE="$dist/pyatnashki-$version-setup.exe" "$root/packaging/windows/pyatnashki.nsi"
rm -rf "$stage"
ls -l "$dist"

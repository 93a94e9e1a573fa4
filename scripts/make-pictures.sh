#!/bin/sh
# Builds the picture generator in a temporary folder and regenerates res/bitmaps and res/icons.
# Usage: scripts/make-pictures.sh [--look <folder for enlarged PNG copies>]
# Needs g++, pkg-config, the FreeType and libpng development files and fonts-liberation2.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(mktemp -d)
trap 'rm -rf "$build"' EXIT INT TERM

# shellcheck disable=SC2046 # pkg-config prints several separate flags
g++ -std=c++20 -O2 -Wall -Wextra -Werror \
    "$root"/tools/picturegen/*.cpp \
    $(pkg-config --cflags --libs freetype2 libpng) \
    -o "$build/picturegen"
"$build/picturegen" "$root" "$@"

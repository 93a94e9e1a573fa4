#!/bin/sh
# Runs a command under wine in a prefix of its own, made for this run and removed after it.
# Wine's desktop takes its display from the process that started it: in the suite's shared
# prefix it was started without an X server, and a window made there never becomes a real one.
set -u
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/pyatnashki-wine-own-XXXXXX")
export WINEPREFIX
wineboot --init >/dev/null 2>&1
"$@"
status=$?
wineserver -k 2>/dev/null
rm -rf "$WINEPREFIX"
exit $status

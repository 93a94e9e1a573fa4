#!/bin/sh
# Builds the Debian package and checks it as a distribution would: lintian without an error or a
# warning, the AppStream metainfo and the desktop entry that it ships valid, and the binary
# unpacked from it starting on a private X server and mapping its first window.
set -eu
cd "$(dirname "$0")/.."

fail() {
    echo "check-package: $*" >&2
    exit 1
}

scripts/install-deps.sh test
make deb

version=$(dpkg-parsechangelog -S Version)
arch=$(dpkg --print-architecture)
package=../pyatnashki_${version}_${arch}.deb
changes=../pyatnashki_${version}_${arch}.changes
[ -f "$package" ] || fail "$package was not built"

lintian --fail-on error,warning --display-info "$changes"

work=$(mktemp -d)
xvfb=""
game=""
cleanup() {
    [ -z "$game" ] || kill "$game" 2>/dev/null || true
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

dpkg-deb -x "$package" "$work/root"
# The binary speaks X11 and Wayland both, so the package must bring each library it loads.
depends=$(dpkg-deb -f "$package" Depends)
for library in libx11-6 libwayland-client0 libwayland-cursor0 libxkbcommon0; do
    printf '%s\n' "$depends" | tr ',' '\n' | grep -q "^ *$library\( \|$\)" ||
        fail "the package does not depend on $library: $depends"
done
id=io.github.pyatnashki.pyatnashki
appstreamcli validate --no-net "$work/root/usr/share/metainfo/$id.metainfo.xml"
desktop-file-validate "$work/root/usr/share/applications/$id.desktop"
[ -x "$work/root/usr/games/pyatnashki" ] || fail "the package has no /usr/games/pyatnashki"
[ -f "$work/root/usr/share/man/man6/pyatnashki.6.gz" ] || fail "the package has no manual page"

# A display number the server picks itself, so that parallel runs never meet.
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
waited=0
until [ -s "$work/display" ]; do
    [ "$waited" -lt 100 ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    sleep 0.1
    waited=$((waited + 1))
done
DISPLAY=:$(head -n 1 "$work/display")
export DISPLAY

# Its own home and XDG folders, so that the player's records are never touched.
mkdir -p "$work/home"
HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_CONFIG_HOME="$work/home/config" \
    "$work/root/usr/games/pyatnashki" 2>"$work/game.log" &
game=$!

window=$(timeout 30 xdotool search --sync --onlyvisible --class pyatnashki | head -n 1) ||
    fail "no window of the unpacked game was mapped within 30 s: $(cat "$work/game.log")"
xwininfo -id "$window" | grep -q "Map State: IsViewable" || fail "window $window is not viewable"
kill -0 "$game" 2>/dev/null || fail "the game ended: $(cat "$work/game.log")"

# Past the name prompt, the main window offers the window manager its icon in every size.
xdotool type --window "$window" "CI"
# Return closes the prompt before its release arrives, which xdotool reports as an error; the
# main window mapping is what tells whether the name was taken.
xdotool key --window "$window" Return 2>/dev/null || true
main=$(timeout 30 xdotool search --sync --onlyvisible --name '^Game$' | head -n 1) ||
    fail "the main window did not map after the name prompt"
sizes=$(xprop -id "$main" _NET_WM_ICON | sed -n 's/.*Icon (\([0-9]*\) x [0-9]*).*/\1/p' | sort -n | tr '\n' ' ')
[ "$sizes" = "16 32 48 64 128 " ] || fail "the main window's icon sizes are '$sizes', not 16 32 48 64 128"
echo "check-package: $package is clean; its binary mapped the name prompt and then the main window,"
echo "check-package: which offers its icon in the sizes $sizes"

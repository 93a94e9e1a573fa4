#!/bin/sh
# Plays a new player's first steps on a bare Debian 12: a minimal chroot (debootstrap minbase)
# with /proc, /dev, /sys and a tmpfs /tmp, only git and make added, then `make TARGET` in a fresh
# clone of this repository's main. Run as root; the first run makes the base (about two minutes),
# every run unpacks it anew, so nothing installed by an earlier check can hide a missing step.
#
#     scripts/check-in-chroot.sh [TARGET] [FOLDER]     # TARGET: test (the default), run, windows...
set -eu
target=${1:-test}
top=${2:-/var/tmp/pyatnashki-chroot}
repo=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
root=$top/root
base=$top/bookworm-minbase.tar

command -v debootstrap >/dev/null || { apt-get update -qq && apt-get install -y -qq debootstrap; }
mkdir -p "$top"
if [ ! -f "$base" ]; then
    rm -rf "$top/base"
    debootstrap --variant=minbase bookworm "$top/base" http://deb.debian.org/debian
    tar -C "$top/base" -cf "$base.part" .
    mv "$base.part" "$base"
    rm -rf "$top/base"
fi

unmount() {
    for m in tmp dev sys proc; do
        umount -R "$root/$m" 2>/dev/null || true
    done
}
# Never remove a tree that still has the host's /dev bound into it.
unmount
if grep -q " $root/" /proc/mounts; then
    echo "check-in-chroot: $root still has mounts; unmount them first" >&2
    exit 1
fi
rm -rf "$root"
mkdir -p "$root"
tar -C "$root" -xf "$base"
trap unmount EXIT
for m in proc sys dev; do
    mount --rbind "/$m" "$root/$m"
done
mount -t tmpfs tmpfs "$root/tmp"
cp /etc/resolv.conf "$root/etc/resolv.conf"
git clone -q --branch main "$repo" "$root/root/pyatnashki"
chroot "$root" /bin/sh -c "apt-get update -qq &&
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq git make >/dev/null &&
    cd /root/pyatnashki && make $target"
echo "check-in-chroot: make $target passed in a fresh Debian 12 chroot"

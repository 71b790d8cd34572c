#!/usr/bin/env bash
# Proves the README's two set-up commands on a bare Debian 12: makes a new root with mmdebstrap
# from the Debian mirror that this machine's apt uses, with nothing in it but the base system and
# git, clones the committed project into it, and runs `bash scripts/run.sh` and then
# `bash scripts/test.sh` there as the README gives them: as root, without a display, without
# standard input, in a bare environment. Prints each step's time. Needs root and about 4 GB.
#   scripts/fresh-root-test.sh [ROOT]       (default: a new folder under /var/tmp)
# The root is removed at the end unless KEEP_ROOT=1.
set -euo pipefail
cd "$(dirname "$0")/.."

[ "$(id -u)" -eq 0 ] || {
    echo "fresh-root-test.sh makes and enters a chroot: run it as root" >&2
    exit 1
}
command -v mmdebstrap >/dev/null || {
    apt-get update -q
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends mmdebstrap
}

root=${1:-$(mktemp -d /var/tmp/fresh-root.XXXXXX)}
project=$PWD
# Debian's own entries of this machine's apt sources (third-party ones would need their keys).
sources=()
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] && grep -qE '^\s*(deb|URIs:).*debian' "$file" && sources+=("$file")
done
[ ${#sources[@]} -gt 0 ] || sources=(http://deb.debian.org/debian)

# shellcheck source=steps.sh
source scripts/steps.sh

mounted=()
cleanup() {
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount -l "${mounted[i]}" 2>/dev/null || true
    done
    [ "${KEEP_ROOT:-0}" = 1 ] || rm -rf --one-file-system "$root"
    print_step_times
}
trap cleanup EXIT

mount_in_root() {
    mkdir -p "$root$2" || return
    mount "${@:3}" "$1" "$root$2" && mounted+=("$root$2")
}

# The root trusts what this machine trusts: the certificate authorities added here by hand, where
# a network that inspects TLS puts its own, without which the npm registry cannot be reached
# through such a network. Installing Debian's ca-certificates takes them in; so does a rebuild
# now, if it is already there.
trust_local_authorities() {
    local folder=/usr/local/share/ca-certificates
    [ -n "$(ls -A "$folder" 2>/dev/null)" ] || return 0
    mkdir -p "$root$folder" && cp -r "$folder/." "$root$folder/" \
        && { [ ! -x "$root/usr/sbin/update-ca-certificates" ] || chroot "$root" update-ca-certificates >/dev/null; }
}

make_root() {
    mmdebstrap --quiet --include=git bookworm "$root" "${sources[@]}" \
        && cp /etc/resolv.conf "$root/etc/resolv.conf" \
        && mount_in_root proc /proc -t proc \
        && mount_in_root sysfs /sys -t sysfs \
        && mount_in_root /dev /dev --bind \
        && mount_in_root /dev/pts /dev/pts --bind \
        && mount_in_root tmpfs /dev/shm -t tmpfs \
        && trust_local_authorities
}

# What the README tells a new user to type, in the clone, with a bare environment.
in_root() {
    env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
        chroot "$root" bash -c "cd /root/analyza-znaku && $1" </dev/null
}

step "make the root" make_root
step "clone the project" git clone --quiet "$project" "$root/root/analyza-znaku"
step "bash scripts/run.sh" in_root "bash scripts/run.sh"
step "bash scripts/test.sh" in_root "bash scripts/test.sh"

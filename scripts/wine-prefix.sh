#!/usr/bin/env bash
# Makes a private Wine prefix for the Windows tests, quickly and without a word:
#   scripts/wine-prefix.sh DIR
# The prefix is made once; a second call finds it ready and returns at once. Wine's own
# Tahoma, which Debian's Wine does not find by itself, is copied into the prefix's fonts, and
# "Courier New", which Windows has and Wine lacks, is Liberation Mono (same metrics). Nothing of
# the prefix is left running by this script: each test starts the server and services it needs.
set -euo pipefail

prefix=${1:?usage: wine-prefix.sh DIR}
mkdir -p "$prefix"
prefix=$(cd "$prefix" && pwd)
export WINEPREFIX=$prefix WINEDEBUG=-all
# Without Mono and Gecko, wineboot neither asks to download them nor waits for the network.
export WINEDLLOVERRIDES="mscoree,mshtml="
# A prefix is started without a display, so that no window of wineboot shows anywhere.
unset DISPLAY WAYLAND_DISPLAY

# Two test programs may ask for the prefix at the same time; the second waits for the first.
exec 9>"$prefix.lock"
flock 9
if [ ! -f "$prefix/ready" ]; then
    # Wine's server and services outlive this script: they must not hold the lock.
    wineboot --init >/dev/null 2>&1 9>&-
    wineserver --wait 9>&-
    fonts="$prefix/drive_c/windows/Fonts"
    mkdir -p "$fonts"
    cp /usr/share/wine/fonts/tahoma*.ttf "$fonts/"
    cp /usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf "$fonts/"
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'Courier New' /d 'Liberation Mono' /f >/dev/null 2>&1 9>&-
    wineserver --wait 9>&-
    touch "$prefix/ready"
fi

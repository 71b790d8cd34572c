#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it beside its explanation texts.
# Without a display it shows the program on a virtual screen (Xvfb with fluxbox) instead,
# presses the button once, saves a screenshot of the window and prints where it is.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset default
cmake --build --preset default --parallel "$(nproc)" --target AnalyzaZnaku

program=$PWD/build/default/app/AnalyzaZnaku
screenshot=$PWD/build/default/screenshot.png
cd texts

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec "$program"
fi

echo "No display found (DISPLAY and WAYLAND_DISPLAY are empty): showing the program on a virtual screen."
work=$(mktemp -d)
started=()
cleanup() {
    for ((i = ${#started[@]} - 1; i >= 0; i--)); do
        kill "${started[i]}" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

wait_for() {
    for _ in $(seq 100); do
        if "$@" >/dev/null 2>&1; then return 0; fi
        sleep 0.1
    done
    echo "Gave up waiting for: $*" >&2
    exit 1
}

Xvfb -displayfd 3 -screen 0 1024x768x24 -dpi 96 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
started+=($!)
wait_for test -s "$work/display"
export DISPLAY=:$(cat "$work/display")
mkdir -p "$work/home/.fluxbox"
echo 'background: none' >"$work/home/.fluxbox/overlay"
HOME=$work/home fluxbox >"$work/fluxbox.log" 2>&1 &
started+=($!)
wait_for wmctrl -m

export LC_ALL=C.UTF-8
"$program" &
program_pid=$!
started+=("$program_pid")
main_window() {
    wmctrl -l -p | awk -v pid="$program_pid" '$3 == pid && /Analýza znaků$/ { print $1 }' | grep .
}
wait_for main_window
window=$(main_window)
# Button1 stands at (40, 35) and is 169 x 30 pixels.
xdotool mousemove --window "$window" 124 50 click 1
sleep 1
import -window "$window" "$screenshot"
echo "Screenshot of the window after one press of the button: $screenshot"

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
# shellcheck source=virtual-display.sh
source ../scripts/virtual-display.sh
start_virtual_display 1024x768

export LC_ALL=C.UTF-8
"$program" &
program_pid=$!
started+=("$program_pid")
wait_for has_window "$program_pid" || fail "no window titled 'Analýza znaků'"
window=$(window_of "$program_pid")
# Button1 stands at (40, 35) and is 169 x 30 pixels.
xdotool mousemove --window "$window" 124 50 click 1
# The chart is drawn once A's column (four A in the start sentence) is red inside at (62, 260).
chart_drawn() {
    import -window "$window" "$screenshot" && [ "$(pixel "$screenshot" 62 260)" = 255,0,0 ]
}
wait_for chart_drawn || fail "no chart after a press of the button"
echo "Screenshot of the window after one press of the button: $screenshot"

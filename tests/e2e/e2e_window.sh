#!/usr/bin/env bash
# The built program in a real window: Xvfb at 96 DPI with fluxbox and a private session bus,
# driven with xdotool and wmctrl, looked at with xwininfo, xprop and ImageMagick; and once
# without any display, where the program must end with exit code 1 and say why.
# Usage: e2e_window.sh PROGRAM TEXTS_FOLDER
set -euo pipefail
export LC_ALL=C.UTF-8

program=$1
texts=$2

# shellcheck source=../../scripts/virtual-display.sh
source "$(dirname "$0")/../../scripts/virtual-display.sh"
# The program, too, starts without any settings of the user's.
export HOME=$work/home

echo "== start without a display"
# DISPLAY empty, unset, or naming a display that no server runs; the working directory holds
# none of the explanation texts, which must make no difference.
for display in '' unset :4242; do
    status=0
    if [ "$display" = unset ]; then
        (cd "$work" && env -u DISPLAY "$program") 2>"$work/no-display.log" || status=$?
    else
        (cd "$work" && DISPLAY=$display "$program") 2>"$work/no-display.log" || status=$?
    fi
    [ "$status" -eq 1 ] || fail "exit code $status with DISPLAY '$display', not 1: $(cat "$work/no-display.log")"
    grep -q 'could not connect to display' "$work/no-display.log" \
        || fail "no reason given with DISPLAY '$display': $(cat "$work/no-display.log")"
done

start_virtual_display

outer_size() {
    local extents width height
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' ')
    width=$(xwininfo -id "$1" | awk '/  Width:/ { print $2 }')
    height=$(xwininfo -id "$1" | awk '/  Height:/ { print $2 }')
    IFS=, read -r left right top bottom <<<"$extents"
    echo "$((width + left + right))x$((height + top + bottom))"
}

outer_size_is() {
    [ "$(outer_size "$1")" = "$2" ]
}

close_and_expect_exit_0() {
    wmctrl -i -c "$2"
    local status=0
    wait "$1" || status=$?
    [ "$status" -eq 0 ] || fail "exit code $status after closing the window"
}

echo "== start beside the explanation texts"
mkdir "$work/texts"
cp "$texts"/t13_*.txt "$work/texts/"
(cd "$work/texts" && exec "$program") &
pid=$!
wait_for has_window "$pid" 'Analýza znaků' || fail "no window titled 'Analýza znaků'"
window=$(window_of "$pid" 'Analýza znaků')
xprop -id "$window" _NET_WM_NAME | grep -qF '= "Analýza znaků"' || fail "_NET_WM_NAME: $(xprop -id "$window" _NET_WM_NAME)"
# The frame is known only after mapping; the window takes its outer size once it is.
wait_for outer_size_is "$window" 800x600 || fail "outer size $(outer_size "$window"), not 800x600"
[ -z "$(window_of "$pid" Analyzaznaku)" ] || fail "an error box at start-up"

echo "== press the button"
xdotool mousemove --window "$window" 124 50 click 1
# Image1 stands at (40, 80): the column of E is red inside at (102, 170), the baseline on 187.
chart_drawn() {
    import -window "$window" "$work/shot.png"
    [ "$(pixel "$work/shot.png" $((40 + 102)) $((80 + 170)))" = 255,0,0 ]
}
wait_for chart_drawn || fail "no red column of E at (142, 250): $(pixel "$work/shot.png" 142 250)"
[ "$(pixel "$work/shot.png" 40 80)" = 0,0,0 ] || fail "no black frame at Image1's corner"
[ "$(pixel "$work/shot.png" 41 81)" = 255,255,255 ] || fail "Image1 not white inside its frame"
[ "$(pixel "$work/shot.png" 340 267)" = 0,0,0 ] || fail "no baseline at y = 267"
[ "$(pixel "$work/shot.png" 142 236)" = 255,255,255 ] || fail "the column of E is taller than 10 occurrences"
close_and_expect_exit_0 "$pid" "$window"

echo "== start at scale 2: the outer size is 800 x 600 logical pixels, 1600 x 1200 on the screen"
(cd "$work/texts" && QT_SCALE_FACTOR=2 exec "$program") &
pid=$!
wait_for has_window "$pid" 'Analýza znaků' || fail "no window at scale 2"
window=$(window_of "$pid" 'Analýza znaků')
wait_for outer_size_is "$window" 1600x1200 || fail "outer size $(outer_size "$window") at scale 2, not 1600x1200"
close_and_expect_exit_0 "$pid" "$window"

echo "== start without the explanation texts"
mkdir "$work/empty"
(cd "$work/empty" && exec "$program") &
pid=$!
wait_for has_window "$pid" Analyzaznaku || fail "no error box titled 'Analyzaznaku'"
box=$(window_of "$pid" Analyzaznaku)
[ -z "$(window_of "$pid" 'Analýza znaků')" ] || fail "the window is shown before the error box is dismissed"
xdotool windowactivate --sync "$box" key Return
wait_for has_window "$pid" 'Analýza znaků' || fail "no window after the error box"
window=$(window_of "$pid" 'Analýza znaků')
wait_for outer_size_is "$window" 800x600 || fail "outer size $(outer_size "$window"), not 800x600"

echo "== SIGTERM while an error box is open"
# A click on the empty chart asks for its missing explanation; a session that ends then must
# still end the program, with exit code 0.
xdotool mousemove --window "$window" 100 150 click 1
wait_for has_window "$pid" Analyzaznaku || fail "no error box for the chart's explanation"
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "exit code $status after SIGTERM, not 0"

echo "PASS"

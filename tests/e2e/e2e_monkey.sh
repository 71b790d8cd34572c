#!/usr/bin/env bash
# Random input on the real window: clicks on the labels, the chart, the button and the edit
# boxes, typing, Tab, Enter, Space, right-clicks and resizes, with some explanation files
# missing or broken so that error boxes come up and are dismissed as a user would. The program
# must never end on its own, and must keep answering: every so often a known text is typed and
# the button pressed, and the chart must come to show it in a screenshot. A hang never shows it,
# a loaded machine shows it late: the bound is wait_for's (30 s and more), and the time taken is
# printed, not judged. The run is bounded by its count of events alone, so that a loaded machine
# sends as many as an idle one; a hang is caught by the probes and by the test's timeout.
# Usage: e2e_monkey.sh PROGRAM TEXTS_FOLDER [EVENTS] (3000 events by default)
set -euo pipefail
export LC_ALL=C.UTF-8

program=$1
texts=$2
events=${3:-3000}

# shellcheck source=../../scripts/virtual-display.sh
source "$(dirname "$0")/../../scripts/virtual-display.sh"
# The program, too, starts without any settings of the user's.
export HOME=$work/home

fail() {
    echo "FAIL after $count events: $*" >&2
    [ -s "$work/program.log" ] && echo "program's output: $(tail -20 "$work/program.log")" >&2
    exit 1
}

count=0
# A command that fails ends the test as set -e would, but says which (in the main shell; a
# command substitution ends quietly).
set -E
trap '[ "$BASHPID" != "$$" ] || fail "line $LINENO: $BASH_COMMAND"' ERR
start_virtual_display

# The assignment and Label1's text are good, so start-up shows no box; Label2's file is
# missing and Label3's is a directory (error boxes); Label4's is invalid UTF-8 after a mark
# (an empty memo) and the chart's is binary junk.
mkdir "$work/texts"
cp "$texts"/t13_zadani.txt "$texts"/t13_Lab1.txt "$work/texts/"
mkdir "$work/texts/t13_Lab3.txt"
printf '\xef\xbb\xbfplatn\xc3\xa9 \xc3\x28' > "$work/texts/t13_Lab4.txt"
head -c 4096 /dev/urandom > "$work/texts/t13_Img1.txt"

(cd "$work/texts" && exec "$program") >"$work/program.log" 2>&1 &
pid=$!
wait_for has_window "$pid" 'Analýza znaků' || fail "no window titled 'Analýza znaků'"
window=$(window_of "$pid" 'Analýza znaků')

alive() {
    kill -0 "$pid" 2>/dev/null || fail "the program ended: $(wait "$pid"; echo "exit code $?")"
}

# Dismisses every open error box with Enter or Escape.
boxes=0
dismiss_boxes() {
    local box
    for box in $(window_of "$pid" Analyzaznaku); do
        boxes=$((boxes + 1))
        if ((RANDOM % 2)); then key=Return; else key=Escape; fi
        xdotool windowactivate --sync "$box" key "$key" 2>/dev/null || true
    done
}

width=792
height=566
client_size() {
    read -r width height < <(xwininfo -id "$window" | awk '/  Width:/ { w = $2 } /  Height:/ { h = $2 } END { print w, h }')
}

# Types a text of one letter into Edit1 and presses the button: the chart must show that
# letter's column within a second. Column k is red inside at Image1's x = 20k + 2.
probe_letter=a
probe() {
    wait_for_no_boxes
    xdotool key Escape
    wmctrl -i -r "$window" -e 0,-1,-1,800,600
    wait_for client_is_big || fail "the client area is $width x $height after a resize to 800 x 600"
    xdotool mousemove --window "$window" 300 18 click 1 key ctrl+a type "$probe_letter$probe_letter$probe_letter"
    local column other
    if [ "$probe_letter" = a ]; then column=1 other=2 probe_letter=b; else column=2 other=1 probe_letter=a; fi
    local start
    start=$(date +%s%N)
    xdotool mousemove --window "$window" 124 50 click --delay 0 1
    wait_for chart_shows "$column" "$other" \
        || fail "no answer to a press in $((($(date +%s%N) - start) / 1000000)) ms"
    echo "probe $((count / probe_every)): answered in $((($(date +%s%N) - start) / 1000000)) ms"
}

# Whether the chart shows column $1 red inside and column $2 empty.
chart_shows() {
    import -window "$window" "$work/shot.png"
    [ "$(pixel "$work/shot.png" $((40 + 20 * $1 + 2)) $((80 + 180)))" = 255,0,0 ] \
        && [ "$(pixel "$work/shot.png" $((40 + 20 * $2 + 2)) $((80 + 180)))" = 255,255,255 ]
}

client_is_big() {
    client_size
    [ "$width" -ge 760 ] && [ "$height" -ge 300 ]
}

no_boxes() {
    [ -z "$(window_of "$pid" Analyzaznaku)" ]
}

# Dismisses boxes until none is left, for as long as wait_for waits.
boxes_gone() {
    no_boxes && return 0
    dismiss_boxes
    return 1
}

wait_for_no_boxes() {
    wait_for boxes_gone && return 0
    alive
    fail "an error box does not go away"
}

# A point on one of the controls, or anywhere in the client area.
random_point() {
    case $((RANDOM % 7)) in
    0) x=$((256 + RANDOM % 4 * 120 + RANDOM % 20)) y=$((52 + RANDOM % 13)) ;; # the labels
    1 | 2) x=$((40 + RANDOM % 713)) y=$((80 + RANDOM % 217)) ;;              # the chart
    3) x=$((40 + RANDOM % 169)) y=$((35 + RANDOM % 30)) ;;                   # the button
    4) x=$((40 + RANDOM % 713)) y=$((8 + RANDOM % 21)) ;;                    # the edit box
    5) x=$((40 + RANDOM % 713)) y=$((312 + RANDOM % 246)) ;;                 # the memo
    *) x=$((RANDOM % width)) y=$((RANDOM % height)) ;;
    esac
    x=$((x < width ? x : width - 1))
    y=$((y < height ? y : height - 1))
}

words=(Ahoj Škola text 12345 'a b c' aeiouy ZZZ '!?.,' xyz)
probe_every=100
echo "== $events random events"
while ((count < events)); do
    count=$((count + 1))
    case $((RANDOM % 20)) in
    0 | 1 | 2 | 3 | 4 | 5 | 6 | 7)
        random_point
        xdotool mousemove --window "$window" "$x" "$y" click --delay 0 1
        ;;
    8)
        random_point
        xdotool mousemove --window "$window" "$x" "$y" click --delay 0 3
        ;;
    9 | 10) xdotool type --delay 2 "${words[RANDOM % ${#words[@]}]}" ;;
    # Keys without xdotool's pause of 12 ms after each, as the clicks are sent.
    11 | 12) xdotool key --delay 0 Tab ;;
    13) xdotool key --delay 0 shift+Tab ;;
    14 | 15) xdotool key --delay 0 Return ;;
    16) xdotool key --delay 0 space ;;
    17) xdotool key --delay 0 "$(printf '%s\n' BackSpace Escape ctrl+a Up Down Home End | shuf -n 1)" ;;
    18 | 19)
        if ((RANDOM % 2)); then
            wmctrl -i -r "$window" -e "0,-1,-1,$((200 + RANDOM % 1000)),$((150 + RANDOM % 800))"
        else
            xdotool windowsize "$window" $((200 + RANDOM % 1000)) $((150 + RANDOM % 800))
        fi
        client_size
        ;;
    esac
    alive
    dismiss_boxes
    ((count % probe_every)) || probe
done
echo "== $count events in $SECONDS s, $boxes error boxes dismissed"
probe

wait_for_no_boxes
wmctrl -i -c "$window"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "exit code $status after closing the window"
echo "PASS"

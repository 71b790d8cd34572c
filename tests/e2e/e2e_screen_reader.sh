#!/usr/bin/env bash
# The program in a real window with Debian's screen reader Orca attached, as a blind user meets
# it: Xvfb with fluxbox, the accessibility bus, speech-dispatcher with a private configuration
# that writes every text to a file (libao's null driver as the sound device), and Orca, whose
# debug log carries one "SPEECH OUTPUT" entry per utterance (orca_session.sh, which the page's
# test tests/web/e2e_orca.sh shares).
# Usage: e2e_screen_reader.sh PROGRAM TEXTS_FOLDER
#   Alt with a letter or a digit types nothing into the edit box before the first
#   press, while AltGr on the Czech layout does; Tab to the button is spoken; after Space on the
#   button the four counts are spoken, and after Alt+1 the explanation of the first count. In
#   Memo1 Down and Ctrl+Right speak the lines and words that they speak in the window with Qt's
#   own QPlainTextEdit in its place, the program $STOCK_MEMO (tests/e2e/stock_memo.cpp). The
#   program must end with exit code 0 when its window is closed.
set -euo pipefail
export LC_ALL=C.UTF-8
here=$(cd "$(dirname "$0")" && pwd)
# The sentence that the edit box starts with.
start_text="Tento text slouzi k analyze znaku v textovem retezci bez ceske diakritiky"

# shellcheck source=../../scripts/virtual-display.sh
source "$here/../../scripts/virtual-display.sh"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# shellcheck source=orca_session.sh
source "$here/orca_session.sh"

[ $# -eq 2 ] || fail "usage: $0 PROGRAM TEXTS_FOLDER"
[ -x "${STOCK_MEMO:-}" ] || fail "STOCK_MEMO names no program"
program=$(realpath "$1")
texts=$work/texts
mkdir "$texts"
cp "$2"/t13_*.txt "$texts/"

gone() {
    ! kill -0 "$1" 2>/dev/null
}

edit_holds() {
    "$python" "$here/accessible_window.py" --edit "$1" >/dev/null || fail "$2"
}

start_virtual_display
start_accessibility_bus
start_speech_dispatcher

echo "== Orca"
start_orca

echo "== Qt's own widget in Memo1's place read line by line and word by word"
(cd "$texts" && exec "$STOCK_MEMO" 2>"$work/program.err") &
stock=$!
started+=("$stock")
wait_for has_window "$stock" || fail "no window of process $stock"
stock_window=$(window_of "$stock")
timeout 30 xdotool windowactivate --sync "$stock_window" || fail "the stock window did not become active"
expect_spoken 0 "the stock window" "Zadání a vysvětlení"
read_keys "$work/stock.said" "${memo_keys[@]}"
grep -q ": -$" "$work/stock.said" && fail "Orca said nothing after a key in Qt's own widget"
echo "-- in Qt's own widget:"
cat "$work/stock.said"
wmctrl -i -c "$stock_window"
wait_for gone "$stock" || fail "the stock window did not close"

echo "== start: the edit box is spoken"
before=$(utterances | wc -l)
# Qt's complaints about key events that Orca answered late go to a file.
(cd "$texts" && exec "$program" 2>>"$work/program.err") &
pid=$!
started+=("$pid")
wait_for has_window "$pid" || fail "no window of process $pid"
window=$(window_of "$pid")
timeout 30 xdotool windowactivate --sync "$window" || fail "the window did not become active"
expect_spoken "$before" "the start" "Text k analýze"

echo "== Alt keys before the first press type nothing; AltGr types"
# End leaves the selected text and puts the caret after it. Alt+Space is left out: it opens the
# window manager's menu of the window.
xdotool key End alt+a alt+x alt+6 alt+1
edit_holds "$start_text" "Alt with a key typed into the edit box"
setxkbmap cz
xdotool keydown ISO_Level3_Shift key q keyup ISO_Level3_Shift
setxkbmap us
edit_holds "$start_text\\" "AltGr+q on the Czech layout did not type a backslash"
xdotool key BackSpace
edit_holds "$start_text" "BackSpace did not take the backslash away"

echo "== Tab to the button"
before=$(utterances | wc -l)
xdotool key Tab
expect_spoken "$before" "Tab" "Spuštění analýzy"

echo "== Space on the button: the counts are spoken"
before=$(utterances | wc -l)
xdotool key space
expect_spoken "$before" "the press" "Počet znaků: 73" "Počet samohlásek: 26" "Počet souhlásek: 36" \
    "Počet jiných znaků: 11"

echo "== Alt+1: the explanation of the first count is spoken"
before=$(utterances | wc -l)
xdotool key alt+1
"$python" "$here/accessible_window.py" --memo "$texts/t13_Lab1.txt" >/dev/null ||
    fail "Alt+1 did not show the explanation of Label1"
# A sentence from the middle of the text, which no label says.
expect_spoken "$before" "Alt+1" "Udává, z kolika znaků se text skládá."
[ -s "$spoken" ] || fail "speech-dispatcher wrote nothing to $spoken"

echo "== Memo1 read line by line and word by word as Qt's own widget"
before=$(utterances | wc -l)
xdotool key Tab
expect_spoken "$before" "Tab to Memo1" "Zadání a vysvětlení"
read_keys "$work/memo.said" "${memo_keys[@]}"
echo "-- in Memo1:"
cat "$work/memo.said"
diff -u "$work/stock.said" "$work/memo.said" || fail "Memo1 was read otherwise than Qt's own widget"

wmctrl -i -c "$window"
wait_for gone "$pid" || fail "the program did not end when its window was closed"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "exit code $status after closing the window"

echo "-- Orca said:"
utterances
# Orca takes its time over a polite end; it has nothing left to say.
kill -KILL "$orca"
wait "$orca" 2>/dev/null || true
echo "PASS"

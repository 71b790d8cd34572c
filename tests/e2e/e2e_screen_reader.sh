#!/usr/bin/env bash
# The program in a real window with Debian's screen reader Orca attached, as a blind user meets
# it: Xvfb with fluxbox, the accessibility bus, speech-dispatcher with a private configuration
# that writes every text to a file (libao's null driver as the sound device), and Orca, whose
# debug log carries one "SPEECH OUTPUT" entry per utterance (run_orca.py, orca_speech.py).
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
# Debian's own Python, which Orca and the AT-SPI bindings are installed for.
python=/usr/bin/python3
# The sentence that the edit box starts with.
start_text="Tento text slouzi k analyze znaku v textovem retezci bez ceske diakritiky"

# shellcheck source=../../scripts/virtual-display.sh
source "$here/../../scripts/virtual-display.sh"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# Orca, speech-dispatcher and libao read their settings from the throw-away home; the buses
# keep their sockets in the runtime folder.
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/home/.config
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

[ $# -eq 2 ] || fail "usage: $0 PROGRAM TEXTS_FOLDER"
[ -x "${STOCK_MEMO:-}" ] || fail "STOCK_MEMO names no program"
program=$(realpath "$1")
texts=$work/texts
mkdir "$texts"
cp "$2"/t13_*.txt "$texts/"

orca_log=$work/orca.log
spoken=$work/spoken.txt

# The failure also shows what Orca said, and its last words.
fail() {
    echo "FAIL: $*" >&2
    if [ -s "$orca_log" ]; then
        echo "-- Orca said:" >&2
        "$python" "$here/orca_speech.py" "$orca_log" >&2 || true
        echo "-- the end of Orca's log:" >&2
        tail -n 30 "$orca_log" >&2
    fi
    if [ -s "$work/program.err" ]; then
        echo "-- the program's errors:" >&2
        sort "$work/program.err" | uniq -c >&2
    fi
    exit 1
}

# A speech-dispatcher of this test's own, whose one module writes each text to $spoken, on a
# socket that Orca is pointed to; no sound device is opened.
start_speech_dispatcher() {
    local config=$work/speechd
    mkdir -p "$config/modules" "$work/speechd-log"
    echo 'default_driver=null' >"$HOME/.libao"
    cat >"$config/speechd.conf" <<CONF
LogLevel 3
LogDir "$work/speechd-log"
AudioOutputMethod "libao"
AddModule "file" "sd_generic" "file.conf"
DefaultModule file
DefaultLanguage "en"
CONF
    cat >"$config/modules/file.conf" <<CONF
GenericExecuteSynth "printf '%s\\\\n' \\'\$DATA\\' >>'$spoken'"
GenericLanguage "en" "en" "utf-8"
AddVoice "en" "MALE1" "default"
CONF
    local socket=$XDG_RUNTIME_DIR/speechd.sock
    speech-dispatcher --run-single --timeout 0 --config-dir "$config" \
        --communication-method unix_socket --socket-path "$socket" >"$work/speechd.out" 2>&1 &
    started+=($!)
    export SPEECHD_ADDRESS=unix_socket:$socket
    wait_for test -S "$socket" || fail "speech-dispatcher did not start: $(cat "$work/speechd.out")"
}

utterances() {
    "$python" "$here/orca_speech.py" "$orca_log"
}

# Whether an utterance after the first $1 holds the text $2.
spoken_after() {
    utterances | tail -n "+$(($1 + 1))" | grep -qF -- "$2"
}

# Waits up to 60 s, as Orca on a loaded machine may lag well behind the window.
expect_spoken() {
    local after=$1 what=$2
    shift 2
    for text in "$@"; do
        wait_tries 600 spoken_after "$after" "$text" || fail "$what: Orca did not say \"$text\""
    done
}

gone() {
    ! kill -0 "$1" 2>/dev/null
}

# How many lines of Orca's log hold the text $1.
log_count() {
    grep -cF -- "$1" "$orca_log" || true
}

# Whether Orca has handled every event it has received: each key event and each queued
# object event is processed, and the processing has ended.
orca_idle() {
    local queued dequeued processed keys keys_processed
    queued=$(log_count "EVENT MANAGER: Queueing ")
    dequeued=$(log_count "EVENT MANAGER: Dequeued ")
    processed=$(log_count "^^^^^ PROCESS OBJECT EVENT ")
    keys=$(log_count "KEYBOARD_EVENT:")
    keys_processed=$(log_count "^^^^^ PROCESS ATSPI_KEY")
    [ "$queued" -eq "$dequeued" ] && [ "$dequeued" -eq "$processed" ] && [ "$keys" -eq "$keys_processed" ]
}

# Whether the count of log lines holding $2 has passed $1.
log_passed() {
    [ "$(log_count "$2")" -gt "$1" ]
}

wait_idle() {
    wait_tries 600 orca_idle || fail "Orca did not finish handling its events"
}

# Sends X key $2: "down", "up" or, with "", both ($1), and waits until Orca has handled the key
# event of the last of them. Qt's accessibility bridge hands a key to the widget once the screen
# reader has taken it, or after 100 ms without an answer: a key that Orca has not yet handled
# may reach the memo first, and Orca would take the caret's move for that of the key before.
press() {
    local direction=$1 key=$2 kind=PRESSED before
    [ "$direction" = down ] || kind=RELEASED
    before=$(log_count "^^^^^ PROCESS ATSPI_KEY_${kind}_EVENT: '$key'")
    xdotool "key$direction" "$key"
    wait_tries 600 log_passed "$before" "^^^^^ PROCESS ATSPI_KEY_${kind}_EVENT: '$key'" ||
        fail "Orca was not told of the key $key"
}

# Presses key $1 ("ctrl+" before a key name for Ctrl with it) when Orca has handled all before
# it, so that it answers Qt's key events at once; Ctrl goes down, and Orca has handled it,
# before the other key, which Orca then takes for a word move. Returns once Orca has handled the
# caret's move (or 10 s passed without one), the key's release and Ctrl's.
move() {
    local key=$1 name=${1#ctrl+} moves
    wait_idle
    moves=$(log_count "^^^^^ PROCESS OBJECT EVENT object:text-caret-moved ")
    if [[ $key == ctrl+* ]]; then
        press down Control_L
    fi
    press "" "$name"
    wait_tries 100 log_passed "$moves" "^^^^^ PROCESS OBJECT EVENT object:text-caret-moved " || true
    if [[ $key == ctrl+* ]]; then
        press up Control_L
    fi
    wait_idle
}

# From the start of the text, presses each key and records what Orca says for it, one line a
# key ("-" for nothing said), into the file $1. The moves to the start are waited for as the
# keys are, so that nothing said of them is taken for the first key's reading.
read_keys() {
    local file=$1 key before
    shift
    : >"$file"
    move ctrl+End
    move ctrl+Home
    for key in "$@"; do
        wait_idle
        before=$(utterances | wc -l)
        move "$key"
        if spoken_after "$before" ""; then
            echo "$key: $(utterances | tail -n "+$((before + 1))" | tr '\n' ' ')" >>"$file"
        else
            echo "$key: -" >>"$file"
        fi
    done
}

memo_keys=(Down Down Down Down Down ctrl+Right ctrl+Right ctrl+Right ctrl+Right ctrl+Right)

edit_holds() {
    "$python" "$here/accessible_window.py" --edit "$1" >/dev/null || fail "$2"
}

start_virtual_display
start_accessibility_bus
start_speech_dispatcher

echo "== Orca"
"$python" "$here/run_orca.py" "$orca_log" "$work/orca-settings" >"$work/orca.out" 2>&1 &
orca=$!
started+=("$orca")
wait_tries 600 grep -q "ORCA: ATSPI registry initialized" "$orca_log" ||
    fail "Orca did not start: $(cat "$work/orca.out")"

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

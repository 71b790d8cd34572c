# shellcheck shell=bash
# Sourced after scripts/virtual-display.sh by the tests that listen to Debian's screen reader
# Orca: speech-dispatcher with a private configuration that writes every text to a file
# (libao's null driver as the sound device), and Orca, whose debug log carries one
# "SPEECH OUTPUT" entry per utterance (run_orca.py, orca_speech.py).
#   start_speech_dispatcher         the private speech-dispatcher; exports SPEECHD_ADDRESS
#   start_orca [SETTING=VALUE...]   Orca on the accessibility bus, once it has its registry
#   utterances                      what Orca has said, one utterance a line
#   expect_spoken AFTER WHAT TEXT.. waits until an utterance after the first AFTER holds each TEXT
#   wait_idle                       waits until Orca has handled every event it has received
#   press DIRECTION KEY             an X key ("down", "up" or both), once Orca has handled it
#   press_with MODIFIER KEY         KEY with MODIFIER held, the same way
#   move KEY                        a key ("ctrl+" before it for Ctrl with it) and the caret's move
#   read_keys FILE KEY...           from the start of the text, what Orca says for each key
#   read_keys_here FILE KEY...      the same from where the caret is
#   log_count TEXT, log_passed N TEXT   how many lines of Orca's log hold TEXT (more than N)

# shellcheck disable=SC2154 # $work comes from virtual-display.sh
orca_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# Debian's own Python, which Orca and the AT-SPI bindings are installed for.
python=/usr/bin/python3

# Orca, speech-dispatcher and libao read their settings from the throw-away home; the buses
# keep their sockets in the runtime folder.
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/home/.config
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

orca_log=$work/orca.log
spoken=$work/spoken.txt

# The failure also shows what Orca said, and its last words.
fail() {
    echo "FAIL: $*" >&2
    if [ -s "$orca_log" ]; then
        echo "-- Orca said:" >&2
        "$python" "$orca_here/orca_speech.py" "$orca_log" >&2 || true
        echo "-- the end of Orca's log:" >&2
        tail -n 30 "$orca_log" >&2
    fi
    if [ -s "$work/program.err" ]; then
        echo "-- the program's errors:" >&2
        sort "$work/program.err" | uniq -c | tail -n 40 >&2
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

# shellcheck disable=SC2120 # the settings are optional
start_orca() {
    "$python" "$orca_here/run_orca.py" "$orca_log" "$work/orca-settings" "$@" >"$work/orca.out" 2>&1 &
    orca=$!
    started+=("$orca")
    wait_tries 600 grep -q "ORCA: ATSPI registry initialized" "$orca_log" ||
        fail "Orca did not start: $(cat "$work/orca.out")"
}

utterances() {
    "$python" "$orca_here/orca_speech.py" "$orca_log"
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
# event of the last of them. A toolkit's accessibility bridge hands a key to the control once
# the screen reader has taken it, or after a while without an answer: a key that Orca has not
# yet handled may reach the control first, and Orca would take the caret's move for that of the
# key before.
press() {
    local direction=$1 key=$2 kind=PRESSED before
    [ "$direction" = down ] || kind=RELEASED
    before=$(log_count "^^^^^ PROCESS ATSPI_KEY_${kind}_EVENT: '$key'")
    xdotool "key$direction" "$key"
    wait_tries 600 log_passed "$before" "^^^^^ PROCESS ATSPI_KEY_${kind}_EVENT: '$key'" ||
        fail "Orca was not told of the key $key"
}

# Presses key $2 with the modifier $1 held (Alt_L, Shift_L, Control_L), each when Orca has
# handled the one before.
press_with() {
    press down "$1"
    press "" "$2"
    press up "$1"
}

# Presses key $1 ("ctrl+" before a key name for Ctrl with it) when Orca has handled all before
# it, so that it answers the key events at once; Ctrl goes down, and Orca has handled it,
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
    move ctrl+End
    move ctrl+Home
    read_keys_here "$@"
}

# The same from where the caret is.
read_keys_here() {
    local file=$1 key before
    shift
    : >"$file"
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

# The keys that read a memo line by line and word by word.
# shellcheck disable=SC2034 # for the callers
memo_keys=(Down Down Down Down Down ctrl+Right ctrl+Right ctrl+Right ctrl+Right ctrl+Right)

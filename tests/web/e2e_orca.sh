#!/usr/bin/env bash
# The page in Debian's Chromium with Debian's screen reader Orca attached, by keyboard only, as
# tests/e2e/e2e_screen_reader.sh listens to the desktop window: Xvfb with fluxbox, the
# accessibility bus, speech-dispatcher writing to a file and Orca's debug log
# (tests/e2e/orca_session.sh), Chromium on the virtual screen with a fresh profile and
# --force-renderer-accessibility, the site served by serve_site.js.
# Usage: e2e_orca.sh SITE_FOLDER
#   A bare <textarea> of Memo1's size holding the text of t13_Lab1.txt is read by Down and
#   Ctrl+Right first. Then the page, in the second tab, switched to by Ctrl+Tab: the edit box is
#   spoken and the assignment is not;
#   Tab to the button; the counts after Space and again after Enter; the explanation after each
#   of Alt+1 to Alt+5 and after a repeated one; Memo1, reached by Tab, read by the same keys as
#   the bare <textarea>; in browse mode a count reached by Right and activated by Enter, the
#   chart reached by G with its description and activated by Orca's click (KP_Divide): Orca 43
#   moves the focus to no image in browse mode, so that Enter cannot reach the chart; the error
#   report for a missing file after Alt+3 with its message and its button.
set -euo pipefail
export LC_ALL=C.UTF-8
here=$(cd "$(dirname "$0")" && pwd)

# shellcheck source=../../scripts/virtual-display.sh
source "$here/../../scripts/virtual-display.sh"
# shellcheck source=../e2e/orca_session.sh
source "$here/../e2e/orca_session.sh"

[ $# -eq 1 ] || fail "usage: $0 SITE_FOLDER"
site=$(realpath "$1")

# The sentence after each explanation's title, which neither a count nor a name says.
sentence() {
    sed -n 3p "$site/$1" | tr -d '\r' | cut -d. -f1
}

gone() {
    ! kill -0 "$1" 2>/dev/null
}

browser_window() {
    wmctrl -l | awk '/ - Chromium$/ { print $1; exit }'
}

has_browser_window() {
    [ -n "$(browser_window)" ]
}

# Chromium with the pages $1... of the site in its tabs, the first one shown, with a fresh
# profile that offers no translation of the Czech page; the window is made active.
open_page() {
    local profile=$work/profile
    mkdir -p "$profile/Default"
    echo '{"translate": {"enabled": false}}' >"$profile/Default/Preferences"
    chromium --no-sandbox --user-data-dir="$profile" --force-renderer-accessibility --no-first-run \
        --no-default-browser-check --password-store=basic --disable-features=Translate \
        --disable-background-networking --disable-component-update --disable-sync \
        --window-position=0,0 --window-size=1000,800 "${@/#/$base/}" 2>>"$work/program.err" &
    browser=$!
    started+=("$browser")
    wait_tries 600 has_browser_window || fail "no window of Chromium"
    window=$(browser_window)
    timeout 30 xdotool windowactivate --sync "$window" || fail "Chromium's window did not become active"
}

start_virtual_display
start_accessibility_bus
start_speech_dispatcher
# Orca's reading of a whole page once it has loaded would race with the program's start, which
# comes after the document has loaded, and take the focus's place in Orca's mind.
start_orca sayAllOnLoad=false

coproc server { exec node "$here/serve_site.js" "$site"; }
started+=("$server_PID")
read -r base <&"${server[0]}" || fail "the site was not served"

echo "== a bare <textarea> read line by line and word by word"
open_page bare_memo.html index.html
expect_spoken 0 "the bare <textarea>" "Zadání a vysvětlení"
wait_idle
read_keys_here "$work/bare.said" "${memo_keys[@]}"
grep -q ": -$" "$work/bare.said" && fail "Orca said nothing after a key in the bare <textarea>"
echo "-- in the bare <textarea>:"
cat "$work/bare.said"

echo "== start: the edit box is spoken, the assignment is not"
# The page waits in the second tab, which is switched to: a page that loads in a window that
# Orca already reads floods Orca with events, among which it puts those of the loading in another
# order, and may take the page for still loading, when it says no alert.
wait_idle
start=$(utterances | wc -l)
press_with Control_L Tab
expect_spoken "$start" "the start" "Text k analýze"
wait_idle
spoken_after "$start" "$(sentence t13_zadani.txt)" && fail "the assignment was announced at start"

echo "== Tab to the button"
before=$(utterances | wc -l)
press "" Tab
expect_spoken "$before" "Tab" "Spuštění analýzy"

counts=("Počet znaků: 73" "Počet samohlásek: 26" "Počet souhlásek: 36" "Počet jiných znaků: 11")
echo "== Space on the button: the counts are spoken"
wait_idle
before=$(utterances | wc -l)
press "" space
expect_spoken "$before" "the press by Space" "${counts[@]}"

echo "== Enter on the button: the same counts are spoken again"
wait_idle
before=$(utterances | wc -l)
press "" Return
expect_spoken "$before" "the press by Enter" "${counts[@]}"

echo "== Alt+1 to Alt+5: each explanation is spoken, a repeated one too"
explanations=(t13_Lab1.txt t13_Lab2.txt t13_Lab3.txt t13_Lab4.txt t13_Img1.txt)
for digit in 1 2 3 4 5 5 1; do
    wait_idle
    before=$(utterances | wc -l)
    press_with Alt_L "$digit"
    expect_spoken "$before" "Alt+$digit" "$(sentence "${explanations[digit - 1]}")"
done

echo "== Memo1 read line by line and word by word as the bare <textarea>"
wait_idle
before=$(utterances | wc -l)
press "" Tab
expect_spoken "$before" "Tab to Memo1" "Zadání a vysvětlení"
wait_idle
read_keys_here "$work/memo.said" "${memo_keys[@]}"
echo "-- in Memo1:"
cat "$work/memo.said"
diff -u "$work/bare.said" "$work/memo.said" || fail "Memo1 was read otherwise than the bare <textarea>"

echo "== browse mode: Enter on a count shows its explanation"
wait_idle
before=$(utterances | wc -l)
before_key=$(log_count "^^^^^ PROCESS ATSPI_KEY_PRESSED_EVENT: 'ISO_Left_Tab'")
xdotool key shift+Tab
wait_tries 600 log_passed "$before_key" "^^^^^ PROCESS ATSPI_KEY_PRESSED_EVENT: 'ISO_Left_Tab'" ||
    fail "Orca was not told of Shift+Tab"
expect_spoken "$before" "Shift+Tab to the button" "Spuštění analýzy" "Browse mode"
wait_idle
before=$(utterances | wc -l)
# Right goes to the first letter of the first count, which it says.
press "" Right
expect_spoken "$before" "Right to the first count" "P"
wait_idle
before=$(utterances | wc -l)
press "" Return
expect_spoken "$before" "Enter on the first count" "$(sentence t13_Lab1.txt)"

echo "== browse mode: the chart"
wait_idle
before=$(utterances | wc -l)
press "" g
expect_spoken "$before" "G to the chart" "Graf četnosti písmen" "Samohlásek celkem 26"
wait_idle
before=$(utterances | wc -l)
press "" KP_Divide
expect_spoken "$before" "Orca's click on the chart" "$(sentence t13_Img1.txt)"

echo "== the report of a missing file after Alt+3, with its message and its button"
echo "missing t13_Lab3.txt" >&"${server[1]}"
read -r answer <&"${server[0]}"
[ "$answer" = ok ] || fail "the site did not take the missing file"
wait_idle
before=$(utterances | wc -l)
press_with Alt_L 3
expect_spoken "$before" "the report" "Cannot open file \"$base/t13_Lab3.txt\". 404 Not Found." "OK push button"
wait_idle
press "" Return
wmctrl -i -c "$window"
wait_tries 600 gone "$browser" || fail "Chromium did not end when its window was closed"

echo "-- Orca said:"
utterances
# Orca takes its time over a polite end; it has nothing left to say.
kill -KILL "$orca"
wait "$orca" 2>/dev/null || true
echo "PASS"

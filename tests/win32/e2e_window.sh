#!/usr/bin/env bash
# The Windows program's real window under Wine on a virtual screen, driven by a small Win32
# program in the same prefix:
#   e2e_window.sh ZIP DRIVER.exe MARKER.dll TEXTS-FOLDER
# The program is the one of the zip, unzipped as into a Downloads folder, with MARKER.dll
# planted beside it and in its working folder as OLEACC.dll, the accessibility library's name;
# it must never be loaded. WINEPREFIX names a prefix for this test alone, made here if need be.
# Prints the warm start time.
set -euo pipefail

zip=$1
driver=$2
marker=$3
texts=$4
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=wine-session.sh
source "$here/wine-session.sh"

drive() {
    wine "$driver" "$@" | tr -d '\r'
}

expect() {
    local what=$1 expected=$2 actual=$3
    [ "$actual" = "$expected" ] || fail "$what: expected [$expected], got [$actual]"
    echo "ok: $what"
}

expect_start() {
    local what=$1 expected=$2 actual=$3
    [[ $actual == "$expected"* ]] || fail "$what: expected [$expected...], got [${actual:0:120}]"
    echo "ok: $what"
}

# The memo's text, from the list of controls.
memo() {
    drive controls | sed -n 8p | cut -d' ' -f5-
}

# The texts beside the program's working folder, all but the chart's explanation.
mkdir "$work/texts"
cp "$texts"/t13_*.txt "$work/texts/"
rm "$work/texts/t13_Img1.txt"

# Wine prefers its own built-in DLLs, which Windows does not have: with native ones preferred,
# a planted DLL is found as on Windows, in the program's folder first. The driver, which
# imports the accessibility library, shows that such a DLL is loaded from there.
unzip -q "$zip" -d "$work/Downloads"
program=$(echo "$work"/Downloads/*/AnalyzaZnaku.exe)
folder=$(dirname "$program")
cp "$marker" "$folder/OLEACC.dll"
cp "$marker" "$work/texts/OLEACC.dll"
cp "$driver" "$folder/"
WINEDLLOVERRIDES=oleacc=n,b wine "$folder/$(basename "$driver")" ready >/dev/null
[ -f "$folder/OLEACC.dll.loaded" ] || fail "the planted DLL is not found by a program that imports it"
rm "$folder/OLEACC.dll.loaded" "$folder/$(basename "$driver")"
echo "ok: a planted OLEACC.dll loads into a program that imports it"
never_planted() {
    for planted in "$folder" "$work/texts"; do
        [ ! -f "$planted/OLEACC.dll.loaded" ] || fail "the program loaded the planted $planted/OLEACC.dll"
    done
}
run_program() {
    cd "$1" && WINEDLLOVERRIDES=oleacc=n,b exec wine "$program"
}

# The server and the driver run before the program, so that its start is a warm one.
drive size >/dev/null 2>&1 || true

# The driver is up and watching before the program starts, so that its own start is not
# counted; it looks for the window every 20 ms.
waiting=$work/waiting
wine "$driver" ready wait >"$waiting" &
watcher=$!
for _ in $(seq 1500); do
    grep -q ready "$waiting" && break
    sleep 0.02
done
grep -q ready "$waiting" || fail "the driver did not start"
start=$(date +%s%N)
(run_program "$work/texts") &
pid=$!
started+=("$pid")
wait "$watcher" || fail "no window"
elapsed=$((($(date +%s%N) - start) / 1000000))
echo "warm start to the painted window: $elapsed ms"
never_planted

expect "outer size" "800x600" "$(drive size)"
controls=$(drive controls)
line() { sed -n "$1p" <<<"$controls"; }
expect "Label1 hidden" "Static 0" "$(line 1 | cut -d' ' -f1-2)"
expect "Edit1" "Edit 1 40,8 713x21 Tento text slouzi k analyze znaku v textovem retezci bez ceske diakritiky" "$(line 6)"
expect "Button1" "Button 1 40,35 169x30 Spuštění analýzy" "$(line 7)"
expect_start "Memo1 holds the assignment" 'Edit 1 40,312 713x246 Zadání: Analýza znaků\n\nProgram' "$(line 8)"

# What a screen reader gets of each control, "<name>|<description>" ("-" for none): the Czech
# names, the labels' and the chart's Alt keys, the credit line as the window's description.
expect "form read" "Analýza znaků|© Tým Analýzy, 2026" "$(drive accessible form)"
expect "Label1 read" "Label1|Alt+1 zobrazí vysvětlení." "$(drive accessible 0)"
expect "Label4 read" "Label4|Alt+4 zobrazí vysvětlení." "$(drive accessible 3)"
expect "Image1 read" "Graf četnosti písmen|Alt+5 zobrazí vysvětlení." "$(drive accessible 4)"
expect "Edit1 read" "Text k analýze|-" "$(drive accessible 5)"
expect "Button1 read" "Spuštění analýzy|-" "$(drive accessible 6)"
expect "Memo1 read" "Zadání a vysvětlení|-" "$(drive accessible 7)"
expect "nothing announced yet" "Static 1 0,0 0x0 " "$(line 9)"

# The keyboard: Edit1 has the focus; Enter there does not press the button; Tab moves on to
# Button1, whose Enter presses it; Tab leaves Memo1 for Edit1 again.
expect "focus at start: Edit1" 5 "$(drive focus)"
drive key enter
expect "Enter in Edit1 presses nothing" "Static 0" "$(drive controls | sed -n 1p | cut -d' ' -f1-2)"
drive key tab
expect "Tab to Button1" 6 "$(drive focus)"
drive key enter
expect "Enter on Button1 presses it" "Static 1" "$(drive controls | sed -n 1p | cut -d' ' -f1-2)"
drive key tab
expect "Tab to Memo1" 7 "$(drive focus)"
drive key tab
expect "Tab leaves Memo1 for Edit1" 5 "$(drive focus)"

drive press
controls=$(drive controls)
# The press is announced: the counts as the name of the live region, which has no size.
expect "announcement" "Počet znaků: 73. Počet samohlásek: 26. Počet souhlásek: 36. Počet jiných znaků: 11.|-" \
    "$(drive accessible 8)"
expect "live region unseen" "Static 1 0,0 0x0" "$(line 9 | cut -d' ' -f1-4)"
expect_start "Image1 described after a press" "Graf četnosti písmen|Výskyty písmen: A 4, B 1, C 2," \
    "$(drive accessible 4)"
expect "Label1 after a press" "Static 1 256,52 Počet znaků: 73" "$(line 1 | cut -d' ' -f1-3,5-)"
expect "Label2" "Static 1 Počet samohlásek: 26" "$(line 2 | cut -d' ' -f1-2,5-)"
expect "Label3" "Static 1 Počet souhlásek: 36" "$(line 3 | cut -d' ' -f1-2,5-)"
expect "Label4" "Static 1 Počet jiných znaků: 11" "$(line 4 | cut -d' ' -f1-2,5-)"

# The chart: a red column for each of the 19 letters of the sentence, read two rows above the
# baseline, which stands 30 pixels above the image's bottom edge.
sleep 0.5
import -window root "$work/screen.png"
cp "$work/screen.png" "${E2E_SCREENSHOT:-/dev/null}" 2>/dev/null || true
IFS=, read -r left top <<<"$(drive image)"
columns=$(convert "$work/screen.png" -crop "713x1+$left+$((top + 217 - 32))" +repage txt:- |
    awk '/#FF0000/ { split($1, p, ","); x = p[1] + 0; if (x != last + 1) runs++; last = x } END { print runs + 0 }')
expect "red columns in the screenshot" 19 "$columns"

# The credit line's cells, 13 pixels apart from 263,555 in the client area, below the memo's
# bottom edge at 558: only the window's colour, as left of the line, and the glyphs' shades of
# red, drawn without antialiasing.
IFS=, read -r image_left image_top <<<"$(line 5 | cut -d' ' -f3)"
client_left=$((left - image_left))
client_top=$((top - image_top))
background=$(convert "$work/screen.png" -format "%[hex:p{$((client_left + 20)),$((client_top + 562))}]" info:)
read -r glyph other <<<"$(convert "$work/screen.png" -crop "260x8+$((client_left + 263))+$((client_top + 558))" +repage \
    txt:- | awk -v background="#$background" 'NR > 1 { if ($3 == background) next; if ($3 ~ /^#..0000$/) glyph++; else other++ }
    END { print glyph + 0, other + 0 }')"
[ "$glyph" -gt 0 ] || fail "no credit line in the screenshot"
expect "credit cells in the window's colour #$background" 0 "$other"

# Another text, pressed: the change of the live region is signalled, with the new counts.
drive settext "Ahoj, svete!"
expect "announced with the event" "Počet znaků: 12. Počet samohlásek: 4. Počet souhlásek: 5. Počet jiných znaků: 3." \
    "$(drive announced)"

# A click on Label2 and Alt+3 load their explanations.
drive click 1
expect_start "Label2's explanation" 'Počet samohlásek\n' "$(memo)"
drive alt 3
expect_start "Alt+3 shows Label3's" 'Počet souhlásek\n' "$(memo)"

# The same text again changes nothing in the memo, its selection included.
drive select 3 9
drive alt 3
expect "same text keeps the selection" "3 9" "$(drive selection)"

# The chart's explanation is missing: the error report names it, and the memo keeps its text.
drive click 4
report=$(drive box)
case $report in
"Analyzaznaku|Cannot open file \""*'\t13_Img1.txt". '*.) echo "ok: error report: $report" ;;
*) fail "error report: $report" ;;
esac
expect_start "memo kept" 'Počet souhlásek\n' "$(memo)"

drive close
code=0
wait "$pid" || code=$?
expect "exit code" 0 "$code"

# Started where the assignment is missing: the error report comes before the window, which
# then opens with the memo's own line and the start-up settings made.
mkdir "$work/empty"
(run_program "$work/empty") &
pid=$!
started+=("$pid")
report=$(drive box)
case $report in
"Analyzaznaku|Cannot open file \""*'\t13_zadani.txt". '*.) echo "ok: start-up report: $report" ;;
*) fail "start-up report: $report" ;;
esac
drive wait >/dev/null || fail "no window after the start-up report"
controls=$(drive controls)
expect "Memo1 after a failed start" "Edit 1 40,312 713x246 Memo1" "$(line 8)"
expect "Button1 after a failed start" "Button 1 40,35 169x30 Spuštění analýzy" "$(line 7)"
expect "labels hidden after a failed start" "Static 0" "$(line 4 | cut -d' ' -f1-2)"
expect "outer size after a failed start" "800x600" "$(drive size)"
drive close
code=0
wait "$pid" || code=$?
expect "exit code after a failed start" 0 "$code"

# Read by a screen reader and announcing, the program loaded the accessibility library from
# the system's folder alone.
never_planted
echo "ok: the planted OLEACC.dll never loaded"

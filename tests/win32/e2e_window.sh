#!/usr/bin/env bash
# The Windows program's real window under Wine on a virtual screen, driven by a small Win32
# program in the same prefix:
#   e2e_window.sh ZIP DRIVER.exe MARKER.dll TEXTS-FOLDER DPICHANGE.exe
# The program is the one of the zip, unzipped as into a Downloads folder, with MARKER.dll
# planted beside it and in its working folder as OLEACC.dll, the accessibility library's name;
# it must never be loaded. The window is tested at 96 DPI, then at 144 and 192 (the prefix's
# LogPixels), and DPICHANGE.exe tests a change of DPI on the screen. WINEPREFIX names a prefix
# for this test alone, made here if need be. Prints the warm start time. With E2E_SCREENSHOT
# set to NAME.png, the screen after a press is saved there, and as NAME-144.png and NAME-192.png.
set -euo pipefail

zip=$1
driver=$2
marker=$3
texts=$4
dpichange=$5
here=$(cd "$(dirname "$0")" && pwd)
# Room for the window at 192 DPI, 1600 x 1200.
screen=2048x1536
# shellcheck source=wine-session.sh
source "$here/wine-session.sh"

# The screen's DPI for the programs started from now on: the prefix's LogPixels, read by
# Wine's server at its start.
set_dpi() {
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
    wineserver --kill
    wineserver --persistent=600
}
set_dpi 96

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

memo_starts() {
    [[ $(memo) == "$1"* ]]
}

# A logical edge at a DPI in device pixels, rounded half up, as the program scales.
device() {
    echo $(((2 * $1 * $2 + 96) / 192))
}

# The awk program's table "logical[X]": the logical pixel that device pixel X lies in, at DPI.
# shellcheck disable=SC2016 # awk's own variables
logical_table='BEGIN { for (e = 0; e < 2000; e++) for (x = int((2 * e * dpi + 96) / 192); x < int((2 * (e + 1) * dpi + 96) / 192); x++) logical[x] = e }'

# The credit line's cells in a screenshot, rows 558 to 565 of the client area below the memo,
# each 13 pixels from the one before from column 263, at the client area's device place X, Y:
# every pixel the window's colour or a glyph's shade of red (one shade in each cell) within the
# character's advance of 7; prints "ok", or what is wrong, then the number of cells drawn and,
# when some logical pixel holds more than one colour, "finer".
credit_cells() {
    local image=$1 x=$2 y=$3 dpi=$4 background=$5
    local left top width height
    left=$(device 263 "$dpi")
    top=$(device 558 "$dpi")
    width=$(($(device $((263 + 20 * 13)) "$dpi") - left))
    height=$(($(device 566 "$dpi") - top))
    convert "$image" -crop "${width}x$height+$((x + left))+$((y + top))" +repage txt:- |
        awk -v dpi="$dpi" -v left="$left" -v top="$top" -v background="#$background" "$logical_table"'
        NR > 1 {
            split($1, p, ","); column = logical[left + p[1]] - 263; row = logical[top + p[2] + 0]
            colour = $3
            if (!((column, row) in block)) block[column, row] = colour
            else if (block[column, row] != colour) finer = 1
            if (colour == background) next
            if (colour !~ /^#..0000$/) { wrong = wrong " other colour " colour; next }
            cell = int(column / 13)
            if (column % 13 >= 7) wrong = wrong " outside the cell at " column
            if (!(cell in shade)) { shade[cell] = colour; cells++ }
            else if (shade[cell] != colour) wrong = wrong " two shades in cell " cell
        }
        END { print (wrong == "" ? "ok" : substr(wrong, 1, 200)); print cells + 0, (finer ? "finer" : "") }'
}

# The chart in a screenshot at DPI against the one at 96 DPI: every logical pixel outside the
# letters' row (197 to 215) covers its device pixels in the colour it has at 96 DPI. Prints the
# number of device pixels that differ, and "finer" when the letters are drawn at the device's
# resolution, some logical pixel holding more than one colour.
compare_chart() {
    local reference=$1 scaled=$2 dpi=$3
    { convert "$reference" txt:- | sed '1d; s/^/R /'; convert "$scaled" txt:- | sed '1d; s/^/S /'; } |
        awk -v dpi="$dpi" "$logical_table"'
        $1 == "R" { split($2, p, ","); reference[p[1], p[2] + 0] = $4; next }
        {
            split($2, p, ","); x = logical[p[1]]; y = logical[p[2] + 0]
            if (y >= 197 && y < 216 && x > 0 && x < 712) {
                if (!((x, y) in block)) block[x, y] = $4
                else if (block[x, y] != $4) finer = 1
            } else if ($4 != reference[x, y]) differ++
        }
        END { print differ + 0, (finer ? "finer" : "") }'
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

# A change of the monitor's DPI lays the window out again, and a change back restores it.
(cd "$work" && wine "$dpichange") >"$work/dpichange.log" 2>&1 || fail "change of DPI: $(cat "$work/dpichange.log")"
echo "ok: a change of DPI lays the window out again"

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
# Wine's frame at 96 DPI: 4 pixels on either side, a caption of 19 and 4 below.
expect "client size" "792x573" "$(drive client)"
echo "client area at 96 DPI: 792x573"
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
expect "nothing announced before the window is shown" "Static 1 0,0 0x0 " "$(line 9)"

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
convert "$work/screen.png" -crop "713x217+$left+$top" +repage "$work/chart-96.png"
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
credit_cells "$work/screen.png" "$client_left" "$client_top" 96 "$background" >"$work/credit-96.txt"
expect "credit cells' places and shades at 96 DPI" "ok" "$(head -1 "$work/credit-96.txt")"

# Another text, pressed: the change of the live region is signalled, with the new counts.
drive settext "Ahoj, svete!"
expect "announced with the event" "Počet znaků: 12. Počet samohlásek: 4. Počet souhlásek: 5. Počet jiných znaků: 3." \
    "$(drive announced press)"

# Alt+1 loads Label1's explanation, and the change of the live region is signalled with its text,
# while the focus stays where it was.
focus=$(drive focus)
expect_start "Alt+1's explanation announced with the event" 'Počet znaků\n\nUdává, z kolika znaků' \
    "$(drive announced alt 1)"
expect_start "Alt+1 shows Label1's" 'Počet znaků\n' "$(memo)"
expect "focus kept" "$focus" "$(drive focus)"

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

# At 144 and 192 DPI (150 % and 200 %): the window 800 x 600 logical pixels in device pixels,
# frame included as Wine draws it there, every control at its scaled place and size, the chart
# and the credit line at the device's resolution by the rules of 96 DPI, the clicks and what a
# screen reader reads of the places following the scale.
scaled_window() {
    local dpi=$1 client=$2
    d() { device "$1" "$dpi"; }
    set_dpi "$dpi"
    mkdir "$work/texts-$dpi"
    cp "$texts"/t13_*.txt "$work/texts-$dpi/"
    (run_program "$work/texts-$dpi") &
    pid=$!
    started+=("$pid")
    drive wait >/dev/null || fail "no window at $dpi DPI"
    expect "DPI of the window" "$dpi" "$(drive dpi)"
    expect "outer size at $dpi DPI" "$(d 800)x$(d 600)" "$(drive size)"
    expect "client size at $dpi DPI" "$client" "$(drive client)"
    echo "client area at $dpi DPI: $client"
    controls=$(drive controls)
    expect "Label1 at $dpi DPI" "Static 0 $(d 256),$(d 52) $(d 31)x$(d 13)" "$(line 1 | cut -d' ' -f1-4)"
    expect "Label4 at $dpi DPI" "Static 0 $(d 616),$(d 52) $(d 31)x$(d 13)" "$(line 4 | cut -d' ' -f1-4)"
    expect "Image1 at $dpi DPI" "TImage 1 $(d 40),$(d 80) $(d 713)x$(d 217)" "$(line 5 | cut -d' ' -f1-4)"
    expect "Edit1 at $dpi DPI" "Edit 1 $(d 40),$(d 8) $(d 713)x$(d 21)" "$(line 6 | cut -d' ' -f1-4)"
    expect "Button1 at $dpi DPI" "Button 1 $(d 40),$(d 35) $(d 169)x$(d 30)" "$(line 7 | cut -d' ' -f1-4)"
    expect "Memo1 at $dpi DPI" "Edit 1 $(d 40),$(d 312) $(d 713)x$(d 246)" "$(line 8 | cut -d' ' -f1-4)"

    drive press >/dev/null
    controls=$(drive controls)
    local i lefts=(256 376 504 616) widths=()
    for i in 0 1 2 3; do
        local label place size
        label=$(line $((i + 1)))
        place=$(cut -d' ' -f3 <<<"$label")
        size=$(cut -d' ' -f4 <<<"$label")
        expect "Label$((i + 1))'s place at $dpi DPI" "$(d "${lefts[i]}"),$(d 52) x$(d 13)" "$place x${size#*x}"
        widths+=("${size%x*}")
        # What a screen reader gets of the label's place is the label's.
        expect "Label$((i + 1)) located at $dpi DPI" "$place $size" "$(drive location "$i")"
    done
    echo "  the counts' widths at $dpi DPI: ${widths[*]}"
    expect "Image1 located at $dpi DPI" "$(d 40),$(d 80) $(d 713)x$(d 217)" "$(drive location 4)"

    # The chart on the screen against the one of 96 DPI, and the credit line, once a few of
    # its cells are drawn.
    local left top image_left image_top background
    IFS=, read -r left top <<<"$(drive image)"
    IFS=, read -r image_left image_top <<<"$(line 5 | cut -d' ' -f3)"
    credit_shown() {
        import -window root "$work/screen-$dpi.png"
        background=$(convert "$work/screen-$dpi.png" -format \
            "%[hex:p{$((left - image_left + 20)),$((top - image_top + $(d 562)))}]" info:)
        credit_cells "$work/screen-$dpi.png" $((left - image_left)) $((top - image_top)) "$dpi" "$background" \
            >"$work/credit-$dpi.txt"
        [ "$(sed -n 2p "$work/credit-$dpi.txt" | cut -d' ' -f1)" -ge 5 ]
    }
    wait_for credit_shown || fail "no credit line at $dpi DPI"
    [ -z "${E2E_SCREENSHOT:-}" ] || cp "$work/screen-$dpi.png" "${E2E_SCREENSHOT%.png}-$dpi.png"
    convert "$work/screen-$dpi.png" -crop "$(d 713)x$(d 217)+$left+$top" +repage "$work/chart-$dpi.png"
    expect "the chart at $dpi DPI is the one of 96 DPI, its letters finer" "0 finer" \
        "$(compare_chart "$work/chart-96.png" "$work/chart-$dpi.png" "$dpi")"
    expect "credit cells' places and shades at $dpi DPI" "ok" "$(head -1 "$work/credit-$dpi.txt")"
    expect "credit cells at $dpi DPI finer than logical pixels" finer \
        "$(sed -n 2p "$work/credit-$dpi.txt" | cut -d' ' -f2)"

    # A click of the mouse near the far corner of each count and of the chart, which only the
    # scaled control covers, shows its explanation.
    local names=("Počet znaků" "Počet samohlásek" "Počet souhlásek" "Počet jiných znaků")
    for i in 0 1 2 3; do
        drive mouse "$i" $((widths[i] - 2)) $(($(d 13) - 2))
        wait_for memo_starts "${names[i]}\n" || fail "a click on Label$((i + 1)) at $dpi DPI: $(memo | cut -c1-60)"
        echo "ok: a click on Label$((i + 1)) at $dpi DPI"
    done
    drive mouse 4 $(($(d 713) - 2)) $(($(d 217) - 2))
    wait_for memo_starts 'Jak číst graf\n' || fail "a click on the chart at $dpi DPI: $(memo | cut -c1-60)"
    echo "ok: a click on the chart at $dpi DPI"

    drive close
    local code=0
    wait "$pid" || code=$?
    expect "exit code at $dpi DPI" 0 "$code"
}

# Wine's frame is 10 x 38 at 144 DPI and 10 x 47 at 192: not the frame of 96 DPI scaled up.
scaled_window 144 1190x862
scaled_window 192 1590x1153
set_dpi 96

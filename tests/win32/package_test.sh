#!/usr/bin/env bash
# The Windows packages under Wine, on a virtual screen:
#   package_test.sh ZIP INSTALLER.exe
# The zip holds the program, its licence and the six texts. The installer speaks Czech on a
# Czech system and English elsewhere; run silently for all users, as deployment tools run it, in
# a prefix of its own, it puts them in one folder, starts nothing, makes a Start-menu shortcut
# to the program whose working folder is that folder, and registers an uninstaller with the
# size. The uninstaller refuses while the program runs, leaving everything, and afterwards
# removes all of it.
set -euo pipefail

zip=$1
installer=$2
here=$(cd "$(dirname "$0")" && pwd)

listed=$(unzip -Z1 "$zip" | sed 's|^[^/]*/||' | grep -v '^$' | sort | tr '\n' ' ')
expected="AnalyzaZnaku.exe LICENSE.txt t13_Img1.txt t13_Lab1.txt t13_Lab2.txt t13_Lab3.txt t13_Lab4.txt t13_zadani.txt "
[ "$listed" = "$expected" ] || { echo "FAIL: zip holds [$listed]" >&2; exit 1; }
echo "ok: zip"

# A copy of the tests' prefix when there is one, which is quicker than making a new one.
tests_prefix=${WINEPREFIX:-}
# shellcheck source=../../scripts/virtual-display.sh
source "$here/../../scripts/virtual-display.sh"
if [ -f "$tests_prefix/ready" ]; then
    cp -a "$tests_prefix" "$work/prefix"
fi
export WINEPREFIX=$work/prefix WINEDEBUG=-all
# Without a UTF-8 locale Wine's Unix code page is ASCII, and a file with a Czech name, the
# shortcut, cannot be made.
export LANG=C.UTF-8 LC_ALL=C.UTF-8
unset LANGUAGE
"$here/../../scripts/wine-prefix.sh" "$WINEPREFIX"
trap 'wineserver --kill 2>/dev/null || true; cleanup' EXIT
start_virtual_display
wineserver --persistent=600

# The ids of the windows titled exactly so, trailing blanks aside.
window_titled() {
    wmctrl -l | awk -v title="$1" '{ t = $0; for (i = 0; i < 3; i++) sub(/^[^ ]+ +/, "", t); sub(/ +$/, "", t)
        if (t == title) print $1 }'
}
has_title() {
    [ -n "$(window_titled "$1")" ]
}

# The installer's pages are in the system's language: its window's title tells which.
for case in "cs_CZ.UTF-8|Instalace Analýza znaků" "C.UTF-8|Analýza znaků Setup"; do
    IFS='|' read -r locale title <<<"$case"
    LANG=$locale LC_ALL=$locale wine "$installer" &
    pid=$!
    started+=("$pid")
    wait_for has_title "$title" || fail "no installer titled [$title] under $locale: $(wmctrl -l)"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    echo "ok: under $locale the installer is [$title]"
done

start=$(date +%s%N)
wine "$installer" /S /AllUsers
echo "silent install for all users: $((($(date +%s%N) - start) / 1000000)) ms"

folder="$WINEPREFIX/drive_c/Program Files/AnalyzaZnaku"
for file in AnalyzaZnaku.exe LICENSE.txt Uninstall.exe t13_zadani.txt t13_Lab1.txt t13_Lab2.txt t13_Lab3.txt t13_Lab4.txt \
    t13_Img1.txt; do
    [ -f "$folder/$file" ] || fail "not installed: $file"
done
cmp -s "$folder/LICENSE.txt" <(unzip -p "$zip" '*/LICENSE.txt') || fail "installed licence differs from the zip's"
echo "ok: program, licence and texts in one folder"
sleep 1
! has_title "Analýza znaků" || fail "the silent install started the program"
echo "ok: nothing started"

# The shortcut's target and working folder, read from the link file (MS-SHLLINK).
link="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Analýza znaků.lnk"
[ -f "$link" ] || fail "no Start-menu shortcut"
read_link() {
    python3 - "$1" <<'PYTHON'
import struct, sys
data = open(sys.argv[1], 'rb').read()
flags = struct.unpack_from('<I', data, 0x14)[0]
pos = 0x4C
if flags & 0x01:
    pos += 2 + struct.unpack_from('<H', data, pos)[0]
target = ''
if flags & 0x02:
    size, header = struct.unpack_from('<II', data, pos)
    base = struct.unpack_from('<I', data, pos + 16)[0]
    target = data[pos + base:data.index(b'\0', pos + base)].decode('latin-1')
    pos += size
strings = {}
for bit, name in ((0x04, 'name'), (0x08, 'relative'), (0x10, 'workdir'), (0x20, 'arguments'), (0x40, 'icon')):
    if flags & bit:
        count = struct.unpack_from('<H', data, pos)[0]
        width = 2 if flags & 0x80 else 1
        strings[name] = data[pos + 2:pos + 2 + count * width].decode('utf-16-le' if width == 2 else 'latin-1')
        pos += 2 + count * width
print(target)
print(strings.get('workdir', ''))
PYTHON
}
{
    read -r target
    read -r workdir
} < <(read_link "$link")
[ "$target" = 'C:\Program Files\AnalyzaZnaku\AnalyzaZnaku.exe' ] || fail "shortcut target [$target]"
[ "$workdir" = 'C:\Program Files\AnalyzaZnaku' ] || fail "shortcut working folder [$workdir]"
echo "ok: shortcut to the program, working folder the texts' folder"

key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\AnalyzaZnaku'
uninstall=$(wine reg query "$key" /v QuietUninstallString | tr -d '\r' | sed -n 's/.*REG_SZ *//p')
[[ $uninstall == '"C:\Program Files\AnalyzaZnaku\Uninstall.exe" '*' /S' ]] || fail "uninstaller [$uninstall]"
size=$(wine reg query "$key" /v EstimatedSize | tr -d '\r' | sed -n 's/.*REG_DWORD *//p')
kib=$(du -sk --apparent-size "$folder" | cut -f1)
((size > kib / 2 && size < kib * 2)) || fail "size [$size] for $kib KiB"
echo "ok: uninstaller registered, $((size)) KiB"

# While the program runs, the uninstaller (run in place, which gives its exit code) refuses
# and leaves everything.
(cd "$folder" && exec wine "$folder/AnalyzaZnaku.exe") &
program=$!
started+=("$program")
wait_for has_title "Analýza znaků" || fail "the installed program shows no window"
# _?= takes the rest of the command line, which Wine quotes where it holds a blank: the folder
# is named by its short path, which holds none.
in_place=$(winepath -s 'C:\Program Files\AnalyzaZnaku' | tr -d '\r')
code=0
wine 'C:\Program Files\AnalyzaZnaku\Uninstall.exe' /S "_?=$in_place" || code=$?
[ "$code" -ne 0 ] || fail "the uninstaller reported success while the program ran: $(ls "$folder")"
for file in "$folder/AnalyzaZnaku.exe" "$folder/t13_zadani.txt" "$folder/Uninstall.exe" "$link"; do
    [ -f "$file" ] || fail "the refused uninstall removed $file"
done
wine reg query "$key" >/dev/null 2>&1 || fail "the refused uninstall removed the uninstall key"
echo "ok: uninstall refused while the program runs (exit code $code)"
wmctrl -c "Analýza znaků"
wait "$program" || fail "the program's exit code after closing"

# Run in place, the uninstaller removes all but itself and says so by its exit code.
wine 'C:\Program Files\AnalyzaZnaku\Uninstall.exe' /S "_?=$in_place" || fail "uninstall in place: exit code $?"
[ "$(ls "$folder")" = Uninstall.exe ] || fail "left behind by the uninstall in place: $(ls "$folder")"
[ ! -e "$link" ] || fail "shortcut left behind by the uninstall in place"
echo "ok: uninstalled in place"
rm -r "$folder"
wine "$installer" /S /AllUsers

# The uninstaller copies itself away and returns at once; its copy removes the files.
wine 'C:\Program Files\AnalyzaZnaku\Uninstall.exe' /S
for _ in $(seq 300); do
    [ -e "$folder" ] || [ -e "$link" ] || break
    sleep 0.1
done
[ ! -e "$folder" ] || fail "left behind: $(ls "$folder")"
[ ! -e "$link" ] || fail "shortcut left behind"
if wine reg query "$key" >/dev/null 2>&1; then fail "uninstall key left behind"; fi
echo "ok: uninstalled"

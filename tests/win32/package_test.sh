#!/usr/bin/env bash
# The Windows packages under Wine:
#   package_test.sh ZIP INSTALLER.exe
# The zip holds the program and the six texts. The installer, run silently in a prefix of its
# own, puts them in one folder, makes a Start-menu shortcut to the program whose working folder
# is that folder, and registers an uninstaller, which removes all of it again.
set -euo pipefail

zip=$1
installer=$2
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

listed=$(unzip -Z1 "$zip" | sed 's|^[^/]*/||' | grep -v '^$' | sort | tr '\n' ' ')
expected="AnalyzaZnaku.exe t13_Img1.txt t13_Lab1.txt t13_Lab2.txt t13_Lab3.txt t13_Lab4.txt t13_zadani.txt "
[ "$listed" = "$expected" ] || fail "zip holds [$listed]"
echo "ok: zip"

# A copy of the tests' prefix when there is one, which is quicker than making a new one.
work=$(mktemp -d)
if [ -f "${WINEPREFIX:-}/ready" ]; then
    cp -a "$WINEPREFIX" "$work/prefix"
fi
export WINEPREFIX=$work/prefix WINEDEBUG=-all
unset DISPLAY
# Without a UTF-8 locale Wine's Unix code page is ASCII, and a file with a Czech name, the
# shortcut, cannot be made.
export LANG=C.UTF-8 LC_ALL=C.UTF-8
cleanup() {
    wineserver --kill 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
"$(dirname "$0")/../../scripts/wine-prefix.sh" "$WINEPREFIX"

start=$(date +%s%N)
wine "$installer" /S
echo "silent install: $((($(date +%s%N) - start) / 1000000)) ms"

folder="$WINEPREFIX/drive_c/Program Files/AnalyzaZnaku"
for file in AnalyzaZnaku.exe Uninstall.exe t13_zadani.txt t13_Lab1.txt t13_Lab2.txt t13_Lab3.txt t13_Lab4.txt \
    t13_Img1.txt; do
    [ -f "$folder/$file" ] || fail "not installed: $file"
done
echo "ok: program and texts in one folder"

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
echo "ok: uninstaller registered"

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

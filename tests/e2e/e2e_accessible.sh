#!/usr/bin/env bash
# The program in a real window, read over the accessibility bus: Xvfb with fluxbox, a private
# session bus and its own AT-SPI bus, and accessible_window.py as the assistive tool.
# Usage: e2e_accessible.sh PROGRAM TEXTS_FOLDER
#            starts the program in a copy of the texts folder, presses the button through
#            its accessible action and checks the names, roles and descriptions, clicks a
#            label and the chart through their actions, and presses Alt with the key 2 on
#            the Czech layout; the program must end with exit code 0 when its window is closed.
#        e2e_accessible.sh --desktop-entry FILE
#            starts the installed program through its desktop entry (gio launch), in the
#            entry's Path, and checks the window, its names, its class (the entry's
#            StartupWMClass) and the assignment in the memo.
# With SCREENSHOT=FILE it also saves a picture of the window at the end.
set -euo pipefail
export LC_ALL=C.UTF-8
here=$(cd "$(dirname "$0")" && pwd)
# Debian's own Python, which python3-gi and the AT-SPI bindings are installed for.
python=/usr/bin/python3

# shellcheck source=../../scripts/virtual-display.sh
source "$here/../../scripts/virtual-display.sh"
# The program must speak to the accessibility bus.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# The program, too, starts without any settings of the user's; the accessibility bus keeps its
# socket in the runtime folder.
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

if [ "${1:-}" = --desktop-entry ]; then
    [ $# -eq 2 ] || fail "usage: $0 --desktop-entry FILE"
    entry=$2
    desktop-file-validate "$entry" || fail "$entry is not a valid desktop entry"
    texts=$(sed -n 's/^Path=//p' "$entry")
else
    [ $# -eq 2 ] || fail "usage: $0 PROGRAM TEXTS_FOLDER"
    program=$(realpath "$1")
    texts=$work/texts
    mkdir "$texts"
    cp "$2"/t13_*.txt "$texts/"
fi

start_virtual_display
start_accessibility_bus

gone() {
    ! kill -0 "$1" 2>/dev/null
}

screenshot() {
    [ -n "${SCREENSHOT:-}" ] || return 0
    import -window "$(window_of "$1")" "$SCREENSHOT"
    echo "Screenshot of the window: $SCREENSHOT"
}

if [ -n "${entry:-}" ]; then
    echo "== start through the desktop entry"
    gio launch "$entry"
    pid=$("$python" "$here/accessible_window.py" "$texts/t13_zadani.txt") || fail "the window, read over AT-SPI"
    # Started by gio on our behalf, so ended by us, by its id.
    started+=("$pid")
    [ "$(readlink "/proc/$pid/cwd")" = "$texts" ] || fail "working directory $(readlink "/proc/$pid/cwd"), not $texts"
    wait_for has_window "$pid" || fail "no window of process $pid"
    # Docks on X11 pair the window with its launcher by the class that the entry names.
    wm_class=$(xprop -id "$(window_of "$pid")" WM_CLASS)
    [[ "$wm_class" == *\"$(sed -n 's/^StartupWMClass=//p' "$entry")\" ]] || fail "the entry's StartupWMClass is not the window's class, $wm_class"
    screenshot "$pid"
    wmctrl -i -c "$(window_of "$pid")"
    wait_for gone "$pid" || fail "the program did not end when its window was closed"
else
    echo "== names, a press and the chart's description"
    (cd "$texts" && exec "$program") &
    pid=$!
    started+=("$pid")
    reported=$("$python" "$here/accessible_window.py" "$texts/t13_zadani.txt" --press) || fail "the window, read over AT-SPI"
    [ "$reported" = "$pid" ] || fail "the window read belongs to process $reported, not $pid"
    wait_for has_window "$pid" || fail "no window of process $pid"

    echo "== Alt with the key 2 on the Czech layout, whose number row types letters"
    setxkbmap cz
    xdotool windowactivate --sync "$(window_of "$pid")" key alt+ecaron
    "$python" "$here/accessible_window.py" --memo "$texts/t13_Lab2.txt" >/dev/null \
        || fail "Alt with the key 2 (ě on the Czech layout) did not show the explanation of Label2"
    setxkbmap us
    screenshot "$pid"
    wmctrl -i -c "$(window_of "$pid")"
    status=0
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || fail "exit code $status after closing the window"
fi

echo "PASS"

#!/usr/bin/env bash
# The program in a real window, read over the accessibility bus: Xvfb with fluxbox, a private
# session bus and its own AT-SPI bus, and accessible_window.py as the assistive tool.
# Usage: e2e_accessible.sh PROGRAM TEXTS_FOLDER
#            starts the program in a copy of the texts folder, presses the button through
#            its accessible action and checks the names, the labels and the chart's
#            description; the program must end with exit code 0 when its window is closed.
#        e2e_accessible.sh --desktop-entry FILE
#            starts the installed program through its desktop entry (gio launch), in the
#            entry's Path, and checks the window, its names and the assignment in the memo.
# With SCREENSHOT=FILE it also saves a picture of the window at the end.
set -euo pipefail
export LC_ALL=C.UTF-8
here=$(cd "$(dirname "$0")" && pwd)
# Debian's own Python, which python3-gi and the AT-SPI bindings are installed for.
python=/usr/bin/python3

# Any scaling would change the picture; the program must speak to the accessibility bus.
unset QT_QPA_PLATFORM QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_FONT_DPI QT_AUTO_SCREEN_SCALE_FACTOR \
    QT_ENABLE_HIGHDPI_SCALING WAYLAND_DISPLAY
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

work=$(mktemp -d)
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME/.fluxbox" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# No wallpaper: fluxbox would otherwise open a message window about it.
echo 'background: none' > "$HOME/.fluxbox/overlay"

started=()
cleanup() {
    for ((i = ${#started[@]} - 1; i >= 0; i--)); do
        kill "${started[i]}" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Waits up to 10 s for a command to succeed; the command is run anew each time.
wait_for() {
    for _ in $(seq 100); do
        if "$@" >/dev/null 2>&1; then return 0; fi
        sleep 0.1
    done
    return 1
}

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

Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
started+=($!)
wait_for test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=:$(cat "$work/display")

dbus-daemon --session --fork --nosyslog --print-address=3 --print-pid=4 3>"$work/bus" 4>"$work/bus.pid"
started+=("$(cat "$work/bus.pid")")
DBUS_SESSION_BUS_ADDRESS=$(cat "$work/bus")
export DBUS_SESSION_BUS_ADDRESS

# The accessibility bus and its registry, which the program and the reader find through the
# session bus.
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/at-spi.log" 2>&1 &
started+=($!)
a11y_bus() {
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress
}
wait_for a11y_bus || fail "no accessibility bus: $(cat "$work/at-spi.log")"

fluxbox >"$work/fluxbox.log" 2>&1 &
started+=($!)
wait_for wmctrl -m || fail "fluxbox did not start"

window_of() {
    wmctrl -l -p | awk -v pid="$1" '$3 == pid && / Analýza znaků$/ { print $1 }'
}

has_window() {
    [ -n "$(window_of "$1")" ]
}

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
    screenshot "$pid"
    wmctrl -i -c "$(window_of "$pid")"
    status=0
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || fail "exit code $status after closing the window"
fi

echo "PASS"

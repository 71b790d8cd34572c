#!/usr/bin/env bash
# The program on Wayland: weston without a screen (its headless back end) on a socket of its
# own, a private session bus and AT-SPI bus, and accessible_window.py as the assistive tool.
# Usage: e2e_wayland.sh PROGRAM TEXTS_FOLDER
# Starts the program in a copy of the texts folder with Qt's Wayland platform, presses the
# button through its accessible action, reads the four counts and the chart's description,
# checks that the window names its desktop entry, then ends the program with SIGTERM, which
# closes the window as its close button does: the exit code must be 0.
set -euo pipefail
export LC_ALL=C.UTF-8
here=$(cd "$(dirname "$0")" && pwd)
# Debian's own Python, which python3-gi and the AT-SPI bindings are installed for.
python=/usr/bin/python3

# shellcheck source=../../scripts/virtual-display.sh
source "$here/../../scripts/virtual-display.sh"
unset DISPLAY
export QT_QPA_PLATFORM=wayland QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# Weston, the accessibility bus and the program keep their sockets and settings here.
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

[ $# -eq 2 ] || fail "usage: $0 PROGRAM TEXTS_FOLDER"
program=$(realpath "$1")
texts=$work/texts
mkdir "$texts"
cp "$2"/t13_*.txt "$texts/"

# The headless back end needs neither a seat nor a login session, so weston runs as root as
# well. Its protocol log shows what the program asks of the compositor.
export WAYLAND_DISPLAY=wayland-e2e
weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --no-config --idle-time=0 \
    --width=1280 --height=1024 --logger-scopes=log,proto --log="$work/weston.log" >/dev/null 2>&1 &
started+=($!)
wait_for test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" || fail "weston did not start: $(cat "$work/weston.log")"

start_session_bus
start_accessibility_bus

echo "== a press on Wayland, read over AT-SPI"
(cd "$texts" && exec "$program") 2>"$work/program.log" &
pid=$!
started+=("$pid")
reported=$("$python" "$here/accessible_window.py" "$texts/t13_zadani.txt" --press) ||
    fail "the window, read over AT-SPI: $(cat "$work/program.log")"
[ "$reported" = "$pid" ] || fail "the window read belongs to process $reported, not $pid"
grep -q 'set_app_id("analyza-znaku")' "$work/weston.log" ||
    fail "the window does not name the desktop entry analyza-znaku: $(grep -o 'set_app_id([^)]*)' "$work/weston.log")"

echo "== close"
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "exit code $status after closing the window: $(cat "$work/program.log")"

echo "PASS"

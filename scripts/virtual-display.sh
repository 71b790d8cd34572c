# shellcheck shell=bash
# Sourced by the scripts that show the program on a virtual screen of their own (scripts/run.sh
# and the window tests in tests/e2e): a scratch folder $work, removed at the end together with
# every process listed in $started, and the functions below.
#   start_virtual_display [WIDTHxHEIGHT]   Xvfb at 96 DPI (1280x1024 by default), a private
#                                          session bus and fluxbox; exports DISPLAY and
#                                          DBUS_SESSION_BUS_ADDRESS
#   start_session_bus                      a private session bus; exports DBUS_SESSION_BUS_ADDRESS
#   start_accessibility_bus                the AT-SPI bus and its registry on that session bus
#   wait_for COMMAND...                    waits up to 30 s for COMMAND to succeed
#   wait_tries N COMMAND...                the same, trying N times, every 0.1 s
#   window_of PID [TITLE]                  the id of PID's window titled exactly TITLE
#   has_window PID [TITLE]                 whether PID shows such a window
#   pixel IMAGE X Y                        "r,g,b" of one pixel of an image
#   fail MESSAGE                           prints FAIL: MESSAGE and exits 1 (a script may
#                                          define its own after sourcing this file)

# Any scaling would move the pixels that the checks and the screenshots look at, and the
# program must use the virtual screen, not a platform or display of the caller's.
unset QT_QPA_PLATFORM QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_FONT_DPI QT_AUTO_SCREEN_SCALE_FACTOR \
    QT_ENABLE_HIGHDPI_SCALING WAYLAND_DISPLAY

work=$(mktemp -d)
# A throw-away home: fluxbox, and the program where a script exports it, must neither read nor
# change the user's settings.
mkdir "$work/home"

# Processes to end at exit, the last started first, so that the program goes before the window
# manager, the bus and the X server it uses.
started=()
cleanup() {
    for ((i = ${#started[@]} - 1; i >= 0; i--)); do
        kill "${started[i]}" 2>/dev/null || true
    done
    # One that is still there after 5 s (a program waiting in a message box, say) is killed.
    for pid in "${started[@]}"; do
        for _ in $(seq 50); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The command is run anew each time, every 0.1 s, 300 times at most: a loaded machine may take
# many seconds to start a server, and a success returns at once.
wait_for() {
    wait_tries 300 "$@"
}

wait_tries() {
    local tries=$1
    shift
    for _ in $(seq "$tries"); do
        if "$@" >/dev/null 2>&1; then return 0; fi
        sleep 0.1
    done
    return 1
}

# A bus of our own, so that the program talks to no services of the user's session.
start_session_bus() {
    dbus-daemon --session --fork --nosyslog --print-address=3 --print-pid=4 3>"$work/bus" 4>"$work/bus.pid"
    started+=("$(cat "$work/bus.pid")")
    DBUS_SESSION_BUS_ADDRESS=$(cat "$work/bus")
    export DBUS_SESSION_BUS_ADDRESS
}

# The accessibility bus and its registry, which the program and a reader find through the
# session bus. It keeps its socket in $XDG_RUNTIME_DIR.
start_accessibility_bus() {
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/at-spi.log" 2>&1 &
    started+=($!)
    wait_for dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress ||
        fail "no accessibility bus: $(cat "$work/at-spi.log")"
}

# shellcheck disable=SC2120 # the size is optional; most callers take the default
start_virtual_display() {
    Xvfb -displayfd 3 -screen 0 "${1:-1280x1024}x24" -dpi 96 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    started+=($!)
    wait_for test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    DISPLAY=:$(cat "$work/display")
    export DISPLAY
    start_session_bus

    # A window manager gives the window its frame and lets wmctrl find and close it.
    mkdir -p "$work/home/.fluxbox"
    # No wallpaper: fluxbox would otherwise open a message window about it.
    echo 'background: none' >"$work/home/.fluxbox/overlay"
    # No keys or mouse buttons of its own: a right click that lands on the desktop would open
    # its root menu, and a later click there could end it ("Exit") and leave the window
    # without a manager.
    : >"$work/home/.fluxbox/keys"
    # Once in a while, on a loaded machine, fluxbox never comes up; another start does.
    for _ in 1 2 3; do
        HOME=$work/home fluxbox >"$work/fluxbox.log" 2>&1 &
        started+=($!)
        wait_tries 100 wmctrl -m && return 0
        kill -KILL "${started[-1]}" 2>/dev/null || true
    done
    fail "fluxbox did not start: $(cat "$work/fluxbox.log")"
}

# The title is compared whole, so that an error box titled Analyzaznaku never counts as the
# main window and the other way round.
window_of() {
    wmctrl -l -p | awk -v pid="$1" -v title="${2:-Analýza znaků}" \
        '{ t = $0; for (i = 0; i < 4; i++) sub(/^[^ ]+ +/, "", t); if ($3 == pid && t == title) print $1 }'
}

has_window() {
    [ -n "$(window_of "$@")" ]
}

pixel() {
    convert "$1" -format "%[fx:int(255*p{$2,$3}.r+0.5)],%[fx:int(255*p{$2,$3}.g+0.5)],%[fx:int(255*p{$2,$3}.b+0.5)]" info:
}

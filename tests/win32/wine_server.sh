#!/usr/bin/env bash
# The Wine server of the console tests' prefix, in a known state:
#   wine_server.sh start PREFIX   makes the prefix if needed, ends whatever an earlier run left
#                                 running in it, and starts the server and the prefix's services
#                                 without a display, up until stop
#   wine_server.sh stop PREFIX    ends them
# ctest ends what a test leaves running, so without a server of their own the services would
# start anew for each test program.
set -euo pipefail

action=${1:?usage: wine_server.sh start|stop PREFIX}
export WINEPREFIX=${2:?usage: wine_server.sh start|stop PREFIX} WINEDEBUG=-all
unset DISPLAY WAYLAND_DISPLAY
case $action in
start)
    "$(dirname "$0")/../../scripts/wine-prefix.sh" "$WINEPREFIX"
    wineserver --kill 2>/dev/null || true
    # Ten minutes at most, should a run be cut short before its stop.
    wineserver --persistent=600 </dev/null >/dev/null 2>&1
    wine cmd /c exit </dev/null >/dev/null 2>&1
    ;;
stop) wineserver --kill 2>/dev/null || true ;;
*) exit 2 ;;
esac

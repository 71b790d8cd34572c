# shellcheck shell=bash
# Sourced by the Windows window tests: the test's own Wine prefix ($WINEPREFIX, made if need
# be), a virtual screen (scripts/virtual-display.sh, with its scratch folder $work), and the
# prefix's server started anew on that screen (of $screen pixels, if set); the server and the
# screen end with the test.
scripts=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../scripts" && pwd)
export WINEDEBUG=-all
"$scripts/wine-prefix.sh" "$WINEPREFIX"
wineserver --kill 2>/dev/null || true
# shellcheck source=../../scripts/virtual-display.sh
source "$scripts/virtual-display.sh"
trap 'wineserver --kill 2>/dev/null || true; cleanup' EXIT
start_virtual_display "${screen:-1280x1024}"
wineserver --persistent=600

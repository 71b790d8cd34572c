#!/usr/bin/env bash
# Runs a test program on the X11 platform on a virtual screen of its own: there the clipboard
# has a primary selection, which the offscreen platform lacks.
set -euo pipefail
# shellcheck source=../../scripts/virtual-display.sh
source "$(dirname "$0")/../../scripts/virtual-display.sh"
start_virtual_display
status=0
QT_QPA_PLATFORM=xcb "$@" || status=$?
exit "${status}"

#!/usr/bin/env bash
# The page's end-to-end table (e2e.js) in one browser engine, with the test tools from the npm
# registry as tests/web/package-lock.json pins them.
#   e2e_web.sh tools TOOLS                  installs the tools into the folder TOOLS
#   e2e_web.sh ENGINE TOOLS SITE [SHOTS]    runs the table in chromium, firefox or webkit;
#                                           WebKitGTK's MiniBrowser has no headless mode and
#                                           runs on a virtual screen of its own
#   e2e_web.sh app TOOLS SITE               the page as a web app (e2e_app.js), in Chromium
#                                           and, for the file system, in WebKit
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

if [ "$1" = tools ]; then
    mkdir -p "$2"
    cp "$here/package.json" "$here/package-lock.json" "$2/"
    cd "$2"
    exec npm ci --no-audit --no-fund --loglevel=error
fi

engine=$1
export NODE_PATH=$2/node_modules
shift 2
if [ "$engine" = app ]; then
    # shellcheck source=../../scripts/virtual-display.sh
    source "$here/../../scripts/virtual-display.sh"
    start_virtual_display
    node "$here/e2e_app.js" "$@"
elif [ "$engine" = webkit ]; then
    # shellcheck source=../../scripts/virtual-display.sh
    source "$here/../../scripts/virtual-display.sh"
    # Room for a window of 800 x 600 at three times its pixels.
    start_virtual_display 2560x2048
    node "$here/e2e.js" "$engine" "$@"
else
    exec node "$here/e2e.js" "$engine" "$@"
fi

#!/usr/bin/env bash
# The web page's targets (bench/bench_web.js) on the site that scripts/web-test.sh built, with
# BENCH_WEB_LOADS loads of each page in each engine (25 by default; the test command takes 5).
set -euo pipefail
cd "$(dirname "$0")/.."

site=build/web/site
tools=build/web/e2e-tools/node_modules
if [ ! -f "$site/index.html" ] || [ ! -d "$tools" ]; then
    echo "no web build with its test tools: run bash scripts/web-test.sh first" >&2
    exit 1
fi
export NODE_PATH=$PWD/$tools BENCH_WEB_LOADS=${BENCH_WEB_LOADS:-25}
# WebKit's MiniBrowser draws on an X display: a virtual one of the script's own.
# shellcheck source=virtual-display.sh
source scripts/virtual-display.sh
start_virtual_display
node bench/bench_web.js "$site"

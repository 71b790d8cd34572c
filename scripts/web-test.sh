#!/usr/bin/env bash
# Builds and tests the web side with emscripten: first web_tables in the ci build (the code
# page tables and the text cells come from the Linux conversion and canvas), then the web
# preset's configure and build, the site's zip, the shared tests (the rules' table and the
# analysis with the chart's pixels) in WebAssembly under Node.js, and the page end to end in
# headless Chromium with playwright-core (from the npm registry, pinned by
# tests/web/package-lock.json): the program, and the page as a web app (the network, offline,
# the policy). Then bench/bench_web.js prints the targets: the page ready
# against a static page and a floor page in Chromium, Firefox and WebKit, what a first visit
# fetches compressed, and the script time of a press.
set -euo pipefail
cd "$(dirname "$0")/.."

# Emscripten's optimizer needs Debian's acorn, which Node.js does not look for by itself.
export NODE_PATH=/usr/share/nodejs

cmake --preset ci >/dev/null
cmake --build --preset ci --parallel "${JOBS:-2}" --target web_tables
cmake --preset web >/dev/null
cmake --build --preset web --parallel "${JOBS:-2}"

site=build/web/site
zip=build/web/AnalyzaZnaku-1.0-web.zip
rm -f "$zip"
# The whole folder, as the service worker keeps it.
(cd "$site" && zip -q -X -r "../$(basename "$zip")" .)

status=0
ctest --preset web || status=$?

# The test tools outside the source tree, installed as the lock file pins them.
tools=build/web-e2e
mkdir -p "$tools"
cp tests/web/package.json tests/web/package-lock.json "$tools/"
(cd "$tools" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
export NODE_PATH=$PWD/$tools/node_modules
# WebKit's MiniBrowser draws on an X display: a virtual one of the script's own.
# shellcheck source=virtual-display.sh
source scripts/virtual-display.sh
start_virtual_display
echo "Web end to end:"
node tests/web/e2e.js "$site" || status=1
echo "Web app end to end:"
node tests/web/e2e_app.js "$site" || status=1
echo "Web targets:"
node bench/bench_web.js "$site" || status=1
exit "$status"

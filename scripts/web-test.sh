#!/usr/bin/env bash
# Builds and tests the web side with emscripten: the web preset's configure and build (which
# first builds web_tables for this machine: the code page tables and the text cells come from
# the Linux conversion and canvas), the site's zip, the shared tests (the rules' table and the
# analysis with the chart's pixels) in WebAssembly under Node.js, and the page end to end in
# Chromium, Firefox ESR and WebKitGTK (tests/web/e2e_web.sh, with playwright-core,
# puppeteer-core and selenium-webdriver from the npm registry, pinned by
# tests/web/package-lock.json) and as a web app in Chromium (the network, offline, the policy;
# tests/web/e2e_app.js), and read by Orca in Chromium on a virtual screen
# (tests/web/e2e_orca.sh). Then bench/bench_web.js prints the targets: the page ready against a
# static page and a floor page in Chromium, Firefox and WebKit, what a first visit fetches
# compressed, and the script time of a press.
set -euo pipefail
cd "$(dirname "$0")/.."

# Emscripten's optimizer needs Debian's acorn, which Node.js does not look for by itself.
export NODE_PATH=/usr/share/nodejs

# The build of web_tables for this machine inside the web build takes the same number of jobs.
export CMAKE_BUILD_PARALLEL_LEVEL="${JOBS:-2}"
cmake --preset web >/dev/null
cmake --build --preset web

site=build/web/site
# The site's zip unpacks into a folder of its own: the whole site, as the service worker keeps it.
folder=AnalyzaZnaku-1.0-web
stage=build/web/zip
rm -rf "$stage" "build/web/$folder.zip"
mkdir -p "$stage/$folder"
cp -R "$site/." "$stage/$folder/"
(cd "$stage" && zip -q -X -r "../$folder.zip" "$folder")
if unzip -Z1 "build/web/$folder.zip" | grep -v "^$folder/"; then
    echo "FAIL the site's zip has files outside its folder $folder/"
    exit 1
fi

status=0
# The shared tests under Node.js, and the page end to end in each engine (label e2e), which
# installs the test tools into build/web/e2e-tools.
ctest --preset web || status=$?

export NODE_PATH=$PWD/build/web/e2e-tools/node_modules
echo "Web page read by Orca in Chromium:"
bash tests/web/e2e_orca.sh "$site" || status=1
# WebKit's MiniBrowser in the benchmark draws on an X display: a virtual one of the script's own.
# shellcheck source=virtual-display.sh
source scripts/virtual-display.sh
start_virtual_display
echo "Web targets:"
node bench/bench_web.js "$site" || status=1
exit "$status"

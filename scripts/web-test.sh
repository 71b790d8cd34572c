#!/usr/bin/env bash
# Builds and tests the web side with emscripten: the web preset's configure and build (the code
# page tables and the text cells come from web_tables, the Linux conversion and canvas: the ci
# build's where there is one, brought up to date here, else the web build builds one for this
# machine), the site's zip, the shared tests (the rules' table and the
# analysis with the chart's pixels) in WebAssembly under Node.js, and the page end to end in
# Chromium, Firefox ESR and WebKitGTK (tests/web/e2e_web.sh, with playwright-core,
# puppeteer-core and selenium-webdriver from the npm registry, pinned by
# tests/web/package-lock.json) and as a web app in Chromium (the network, offline, the policy;
# tests/web/e2e_app.js), and read by Orca in Chromium on a virtual screen
# (tests/web/e2e_orca.sh). Then bench/bench_web.js (scripts/bench-web.sh, with 5 loads of each
# page) prints the targets: the page ready against a static page and a floor page in Chromium,
# Firefox and WebKit, what a first visit fetches compressed, and the script time of a press.
set -euo pipefail
cd "$(dirname "$0")/.."

# Emscripten's optimizer needs Debian's acorn, which Node.js does not look for by itself.
export NODE_PATH=/usr/share/nodejs

# The test command has just built web_tables in build/ci; a second build of the Linux platform
# inside the web build would compile the same sources again. Without a ci build, the web build
# builds its own, with the same number of jobs.
export CMAKE_BUILD_PARALLEL_LEVEL="${JOBS:-2}"
tables_tool=
if [ -f build/ci/build.ninja ]; then
    cmake --build build/ci --target web_tables
    tables_tool=$PWD/build/ci/platform/web/generator/web_tables
fi
cmake --preset web -DWEB_TABLES_TOOL="${tables_tool}" >/dev/null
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
# installs the test tools into build/web/e2e-tools. The three engines and the web app run side
# by side: each has its own browser, profile, server port and screen, and waits on the page,
# not on the clock.
ctest --preset web --parallel 4 || status=$?

export NODE_PATH=$PWD/build/web/e2e-tools/node_modules
echo "Web page read by Orca in Chromium:"
bash tests/web/e2e_orca.sh "$site" || status=1
# Five loads of each page where the benchmark's own command takes 25: the figures are printed,
# not judged, and the page's policy is checked on each of its loads.
echo "Web targets:"
BENCH_WEB_LOADS=${BENCH_WEB_LOADS:-5} bash scripts/bench-web.sh || status=1
exit "$status"

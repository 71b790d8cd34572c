#!/usr/bin/env bash
# Builds and tests the web side with emscripten: first web_tables in the ci build (the code
# page tables and the text cells come from the Linux conversion and canvas), then the web
# preset's configure and build, and the shared tests (the rules' table and the analysis with
# the chart's pixels) in WebAssembly under Node.js.
set -euo pipefail
cd "$(dirname "$0")/.."

# Emscripten's optimizer needs Debian's acorn, which Node.js does not look for by itself.
export NODE_PATH=/usr/share/nodejs

cmake --preset ci >/dev/null
cmake --build --preset ci --parallel "${JOBS:-2}" --target web_tables
cmake --preset web >/dev/null
cmake --build --preset web --parallel "${JOBS:-2}"
ctest --preset web

#!/usr/bin/env bash
# Installs what is missing, checks the layout of the C++ files and the shell scripts, builds the
# program with warnings as errors and passes every test, builds, installs and starts the Debian
# package, builds the Windows program and passes its tests under Wine, runs each fuzz target on
# its seeds and a fixed count of new inputs, builds the web page and passes its tests under
# Node.js and in Chromium, Firefox ESR and WebKitGTK, then builds and passes every test again
# under AddressSanitizer and UndefinedBehaviorSanitizer. Prints each step's time at the end.
set -euo pipefail
cd "$(dirname "$0")/.."

# shellcheck source=steps.sh
source scripts/steps.sh
trap print_step_times EXIT

# Every C++ file as .clang-format lays it out, every shell script free of shellcheck's findings
# (-x follows the sourced libraries).
sources() {
    find . \( -path ./build -o -path ./out -o -path ./.git \) -prune -o -type f \( "$@" \) -print0
}
style() {
    sources -name '*.cpp' -o -name '*.h' | xargs -0 clang-format --dry-run --Werror \
        && sources -name '*.sh' | xargs -0 shellcheck -x
}

jobs=$(nproc)
build() {
    cmake --preset "$1" && cmake --build --preset "$1" --parallel "${jobs}"
}

step "install" bash scripts/install-deps.sh
step "style" style
step "ci: build" build ci
step "ci: tests" ctest --preset ci --parallel "${jobs}"
step "package" bash scripts/package-test.sh
step "windows" env JOBS="${jobs}" bash scripts/windows-test.sh
step "fuzz" bash scripts/fuzz.sh
step "web" bash scripts/web-test.sh
step "asan: build" build asan
step "asan: tests" ctest --preset asan --parallel "${jobs}"

#!/usr/bin/env bash
# Installs what is missing, checks the layout of the C++ files and the shell scripts, builds the
# program with warnings as errors and passes every test, builds, installs and starts the Debian
# package, builds the Windows program and passes its tests under Wine, builds the web page and
# passes its tests under Node.js and in Chromium, Firefox ESR and WebKitGTK, then builds and
# passes every test again under AddressSanitizer and UndefinedBehaviorSanitizer; beside all of
# these, runs each fuzz target on its seeds and a fixed count of new inputs. Prints each step's
# time at the end.
set -euo pipefail
cd "$(dirname "$0")/.."

# shellcheck source=steps.sh
source scripts/steps.sh
fuzz_pid=
fuzz_log=$(mktemp)
stop_fuzz() {
    [ -z "${fuzz_pid}" ] || kill -- -"${fuzz_pid}" 2>/dev/null || true
    rm -f "${fuzz_log}"
}
trap 'stop_fuzz; print_step_times' EXIT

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
# The fuzz step needs nothing of the others and only the processor: it runs beside them at the
# lowest priority, so that it takes the cores while the other steps wait on X, Wine and the
# browsers, in a process group of its own (setsid) that a failing step ends. Its output shows at
# its turn, last, and its time there is what it takes after the other steps.
setsid nice -n 19 bash scripts/fuzz.sh >"${fuzz_log}" 2>&1 &
fuzz_pid=$!
fuzz() {
    local status=0
    wait "${fuzz_pid}" || status=$?
    fuzz_pid=
    cat "${fuzz_log}"
    return "${status}"
}
step "ci: build" build ci
step "ci: tests" ctest --preset ci --parallel "${jobs}"
step "package" bash scripts/package-test.sh
step "windows" env JOBS="${jobs}" bash scripts/windows-test.sh
step "web" bash scripts/web-test.sh
step "asan: build" build asan
step "asan: tests" ctest --preset asan --parallel "${jobs}"
step "fuzz" fuzz

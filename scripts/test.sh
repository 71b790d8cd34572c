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
# A test more than there are cores, as the window tests partly wait on X and the accessibility
# bus.
test_jobs=$((jobs + 1))
build() {
    cmake --preset "$1" && cmake --build --preset "$1" --parallel "${jobs}"
}

# The steps that need only the processor (the sanitizers' build, the fuzzing) start early and run
# beside the others in the scheduler's idle class, so that they take the cores only while the
# other steps wait on X, Wine and the browsers; each keeps its own output for its turn, where its
# time is the time it still takes then. Each runs in a process group of its own, which the end
# of the script ends, also when a step fails.
declare -A beside_pid beside_log
beside() {
    local name=$1
    shift
    beside_log[$name]=$(mktemp)
    set -m
    (chrt --idle -p 0 "${BASHPID}" && "$@") >"${beside_log[$name]}" 2>&1 &
    set +m
    beside_pid[$name]=$!
}
# Waits for what beside NAME started, shows its output and returns its exit status.
joined() {
    local name=$1 status=0
    wait "${beside_pid[$name]}" || status=$?
    unset "beside_pid[$name]"
    cat "${beside_log[$name]}"
    return "${status}"
}
end_beside() {
    local pid
    for pid in "${beside_pid[@]}"; do
        kill -- -"${pid}" 2>/dev/null || true
    done
    rm -f "${beside_log[@]}"
}
trap 'end_beside; print_step_times' EXIT

step "install" bash scripts/install-deps.sh
step "style" style
step "ci: build" build ci
beside "asan: build" build asan
beside "fuzz" bash scripts/fuzz.sh
step "ci: tests" ctest --preset ci --parallel "${test_jobs}"
step "package" bash scripts/package-test.sh
step "windows" env JOBS="${jobs}" bash scripts/windows-test.sh
step "web" bash scripts/web-test.sh
step "asan: build" joined "asan: build"
step "asan: tests" ctest --preset asan --parallel "${test_jobs}"
step "fuzz" joined "fuzz"

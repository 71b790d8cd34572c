#!/usr/bin/env bash
# Installs what is missing, checks the layout of the C++ files and the shell scripts, builds the
# program with warnings as errors and passes every test, builds, installs and starts the Debian
# package, builds the Windows program and passes its tests under Wine, runs each fuzz target for
# a bounded time, then builds and passes every test again under AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

echo "== style"
# Every C++ file as .clang-format lays it out, every shell script free of shellcheck's findings
# (-x follows the sourced virtual-display library).
sources() {
    find . \( -path ./build -o -path ./out -o -path ./.git \) -prune -o -type f \( "$@" \) -print0
}
sources -name '*.cpp' -o -name '*.h' | xargs -0 clang-format --dry-run --Werror
sources -name '*.sh' | xargs -0 shellcheck -x

jobs=$(nproc)
build_and_test() {
    echo "== $1: build"
    cmake --preset "$1"
    cmake --build --preset "$1" --parallel "${jobs}"
    echo "== $1: tests"
    ctest --preset "$1" --parallel "${jobs}"
}

build_and_test ci
echo "== package"
bash scripts/package-test.sh
echo "== windows"
JOBS=${jobs} bash scripts/windows-test.sh
echo "== fuzz"
bash scripts/fuzz.sh
echo "== web"
bash scripts/web-test.sh
build_and_test asan

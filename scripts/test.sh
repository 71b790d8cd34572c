#!/usr/bin/env bash
# Installs what is missing, builds the program with warnings as errors and passes every test,
# builds, installs and starts the Debian package, runs each fuzz target for a bounded time,
# then builds and passes every test again under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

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
echo "== fuzz"
bash scripts/fuzz.sh
build_and_test asan

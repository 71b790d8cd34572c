#!/usr/bin/env bash
# Installs what is missing, builds the program with warnings as errors and passes every test,
# then builds and passes them again under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs=$(nproc)
for preset in ci asan; do
    echo "== ${preset}: build"
    cmake --preset "${preset}"
    cmake --build --preset "${preset}" --parallel "${jobs}"
    echo "== ${preset}: tests"
    ctest --preset "${preset}" --parallel "${jobs}"
done

echo "== fuzz"
bash scripts/fuzz.sh

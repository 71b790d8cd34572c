#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it beside its explanation texts.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset default
cmake --build --preset default --parallel "$(nproc)" --target AnalyzaZnaku

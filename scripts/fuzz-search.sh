#!/usr/bin/env bash
# A longer fuzzing search than the test command's (not part of it): each target for FUZZ_SECONDS
# (default 600) from FUZZ_SEED (default 0: a new seed each run, which each log names in its
# "Seed:" line), the targets side by side as scripts/fuzz.sh runs them. Arguments name the
# targets (all by default), e.g. FUZZ_SECONDS=3600 bash scripts/fuzz-search.sh fuzz_memo.
set -euo pipefail
FUZZ_SECONDS=${FUZZ_SECONDS:-600} FUZZ_SEED=${FUZZ_SEED:-0} exec bash "$(dirname "$0")/fuzz.sh" "$@"

#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer and UndefinedBehaviorSanitizer) and
# runs each for a bounded time, FUZZ_SECONDS (default 60) apiece, starting from the seeds in
# fuzz/corpus. The fuzzer's own random seed is FUZZ_SEED (default 1), so that the test command
# gives the same result on every machine; another seed explores further. fuzz_edit and
# fuzz_memo, whose runs take long, are bounded by a count of runs as well, FUZZ_EDIT_RUNS and
# FUZZ_MEMO_RUNS (default 3000 each), which fits in their time on a slow machine, so that they
# do not reach further on a fast one. Their clicks do not depend on the clock (the runs take a
# double-click interval of a minute, so a click right after a double click is always the third
# of a triple click), and they lay out with the tests' fonts alone (tests/fonts.conf). Which
# inputs a search reaches still varies a little from run to run, as what the event loop handles
# while a window is shown varies the coverage that guides it: a search passes only where no
# difference lies near its seed's path.
# Exits non-zero when a target crashes, or when fuzz_edit or fuzz_memo finds the edit box or the
# memo acting otherwise than its stock widget (its log shows the shrunk sequence); the input
# that did it is left under build/fuzz/artifacts and becomes a fixture in the test suite.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-60}
seed=${FUZZ_SEED:-1}
targets=(fuzz_singlebyte fuzz_multibyte fuzz_textfile fuzz_edit fuzz_memo)

cmake --preset fuzz
cmake --build --preset fuzz --parallel "$(nproc)" --target "${targets[@]}"

export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1
failed=()
for target in "${targets[@]}"; do
    echo "== ${target}: ${seconds} s"
    # The seeds stay as they are: new inputs go to a corpus in the build folder.
    corpus=build/fuzz/corpus/${target}
    log=build/fuzz/${target}.log
    mkdir -p "${corpus}" build/fuzz/artifacts
    status=0
    runs=()
    if [ "${target}" = fuzz_edit ]; then
        runs=(-runs="${FUZZ_EDIT_RUNS:-3000}")
    elif [ "${target}" = fuzz_memo ]; then
        runs=(-runs="${FUZZ_MEMO_RUNS:-3000}")
    fi
    # The loader's ANSI code page comes from the locale; Czech gives the program's own, 1250.
    env LC_ALL=cs_CZ.UTF-8 FONTCONFIG_FILE="${PWD}/tests/fonts.conf" LANGUAGE= \
        "build/fuzz/fuzz/${target}" -max_total_time="${seconds}" -timeout=10 -seed="${seed}" "${runs[@]}" \
        -max_len=4096 -print_final_stats=1 -artifact_prefix="build/fuzz/artifacts/${target}-" \
        "${corpus}" "fuzz/corpus/${target}" >"${log}" 2>&1 || status=$?
    grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "${log}" || true
    if [ "${status}" -ne 0 ]; then
        tail -n 60 "${log}"
        failed+=("${target}")
    fi
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzzing found crashes in: ${failed[*]}" >&2
    exit 1
fi

#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer and UndefinedBehaviorSanitizer) and runs
# each on its seeds in fuzz/corpus and then on a fixed count of new inputs from a fixed seed, so
# that the test command tests the same on every machine, fast or slow: FUZZ_RUNS (default
# 100000) for the code page conversions and the text loader, FUZZ_EDIT_RUNS and FUZZ_MEMO_RUNS
# (default 3000 each) for fuzz_edit and fuzz_memo, whose runs take long. From seed 1 the three
# fast targets reach by 32000 runs every edge that 300000 reach but one of fuzz_singlebyte's
# (between 64000 and 128000), and by 100000 at least 95 % of the features. The fuzzer's own random
# seed is FUZZ_SEED (default 1). With FUZZ_SECONDS set, each target searches for that long
# instead, without a count: scripts/fuzz-search.sh. The targets run side by side, as many at
# once as the machine has cores; arguments name the targets to run (all by default).
# The runs of fuzz_edit and fuzz_memo do not depend on the clock (they take a double-click
# interval of a minute, so a click right after a double click is always the third of a triple
# click), and they lay out with the tests' fonts alone (tests/fonts.conf). Which inputs a search
# reaches still varies a little from run to run, as what the event loop handles while a window is
# shown varies the coverage that guides it: a search passes only where no difference lies near
# its seed's path.
# Exits non-zero when a target crashes, or when fuzz_edit or fuzz_memo finds the edit box or the
# memo acting otherwise than its stock widget (its log shows the shrunk sequence); the input
# that did it is left under build/fuzz/artifacts and becomes a fixture in the test suite.
set -euo pipefail
cd "$(dirname "$0")/.."

seed=${FUZZ_SEED:-1}
seconds=${FUZZ_SECONDS:-}
targets=("$@")
# The longest runs first (on one core: fuzz_memo 38 s, fuzz_singlebyte 26, fuzz_edit 23,
# fuzz_textfile 19, fuzz_multibyte 18), so that the short ones fill the gaps at the end.
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_memo fuzz_singlebyte fuzz_edit fuzz_textfile fuzz_multibyte)

cmake --preset fuzz
cmake --build --preset fuzz --parallel "$(nproc)" --target "${targets[@]}"

# How long target runs: a count of inputs, or a time.
bound() {
    if [ -n "${seconds}" ]; then
        echo "-max_total_time=${seconds}"
    elif [ "$1" = fuzz_edit ]; then
        echo "-runs=${FUZZ_EDIT_RUNS:-3000}"
    elif [ "$1" = fuzz_memo ]; then
        echo "-runs=${FUZZ_MEMO_RUNS:-3000}"
    else
        echo "-runs=${FUZZ_RUNS:-100000}"
    fi
}

export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1
# Runs target with its log and exit status in build/fuzz.
run() {
    local target=$1 status=0
    # The seeds stay as they are: new inputs go to a corpus in the build folder.
    local corpus=build/fuzz/corpus/${target}
    mkdir -p "${corpus}" build/fuzz/artifacts
    # The loader's ANSI code page comes from the locale; Czech gives the program's own, 1250.
    env LC_ALL=cs_CZ.UTF-8 FONTCONFIG_FILE="${PWD}/tests/fonts.conf" LANGUAGE= \
        "build/fuzz/fuzz/${target}" "$(bound "${target}")" -timeout=10 -seed="${seed}" -max_len=4096 \
        -print_final_stats=1 -artifact_prefix="build/fuzz/artifacts/${target}-" \
        "${corpus}" "fuzz/corpus/${target}" >"build/fuzz/${target}.log" 2>&1 || status=$?
    echo "${status}" >"build/fuzz/${target}.status"
}

for target in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do
        wait -n || true
    done
    echo "== ${target}: $(bound "${target}")"
    run "${target}" &
done
wait

failed=()
for target in "${targets[@]}"; do
    log=build/fuzz/${target}.log
    echo "== ${target}"
    grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "${log}" || true
    if [ "$(cat "build/fuzz/${target}.status")" -ne 0 ]; then
        tail -n 60 "${log}"
        failed+=("${target}")
    fi
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzzing found crashes in: ${failed[*]}" >&2
    exit 1
fi

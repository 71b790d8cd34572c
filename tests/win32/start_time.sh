#!/usr/bin/env bash
# The program's warm start under Wine against a bare Win32 window with the same controls, on a
# virtual screen, the two started in turn in one run:
#   start_time.sh PROGRAM.exe BARE.exe DRIVER.exe TEXTS-FOLDER [RUNS]
# A start is timed from the launch to the window shown and answering, seen by the driver, which
# is up and watching before; the server and both programs have run once before the first.
# Prints the medians and their ratio. WINEPREFIX names a prefix that nothing else uses now.
set -euo pipefail

program=$(realpath "$1")
bare=$(realpath "$2")
driver=$(realpath "$3")
texts=$4
runs=${5:-20}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=wine-session.sh
source "$here/wine-session.sh"
cp "$texts"/t13_*.txt "$work/"
cd "$work"

# Prints the milliseconds from the launch of the exe to its window.
start() {
    local exe=$1 begin pid
    wine "$driver" ready wait >"$work/waiting" 2>>"$work/programs.log" &
    local watcher=$!
    for _ in $(seq 1500); do
        grep -q ready "$work/waiting" && break
        sleep 0.02
    done
    begin=$(date +%s%N)
    # Nothing started here writes into the caller's $(...), which would wait for it to end.
    wine "$exe" >>"$work/programs.log" 2>&1 &
    pid=$!
    # What the driver printed counts, not how its process ended: under Wine its exit can fail
    # (ld.so's check in _dl_fini) after it has seen the window.
    wait "$watcher" || true
    if ! grep -q window "$work/waiting"; then
        kill "$pid" 2>/dev/null || true
        cat "$work/programs.log" >&2
        fail "no window of $exe"
    fi
    echo $((($(date +%s%N) - begin) / 1000000))
    # Under Wine a close posted just as the window has come up can be lost, and the program
    # then waits for ever: the close is posted again every 2 s until the program has ended,
    # and after a minute the program is ended and the run fails.
    (
        for _ in $(seq 30); do
            wine "$driver" close || true
            sleep 2
        done
        kill "$pid"
    ) >/dev/null 2>&1 &
    local closer=$! status=0
    wait "$pid" || status=$?
    kill "$closer" 2>/dev/null || true
    wait "$closer" 2>/dev/null || true
    [ "$status" -eq 0 ] || {
        cat "$work/programs.log" >&2
        fail "$exe did not close, or ended with an error ($status)"
    }
}

median() {
    sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : int((v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}

start "$program" >/dev/null
start "$bare" >/dev/null
ours=()
theirs=()
# In turns, each first every other time, so that a drift of the machine's load falls on both.
for ((i = 0; i < runs; i++)); do
    if ((i % 2)); then
        theirs+=("$(start "$bare")")
        ours+=("$(start "$program")")
    else
        ours+=("$(start "$program")")
        theirs+=("$(start "$bare")")
    fi
done
program_ms=$(printf '%s\n' "${ours[@]}" | median)
bare_ms=$(printf '%s\n' "${theirs[@]}" | median)
echo "warm start under Wine, median of $runs in turns: the program $program_ms ms, a bare window with the same controls $bare_ms ms: $(awk -v a="$program_ms" -v b="$bare_ms" 'BEGIN { printf "%.2f", a / b }') x (at most 1.10; 1000 ms)"
echo "  the program: ${ours[*]}"
echo "  the bare window: ${theirs[*]}"

# shellcheck shell=bash
# Sourced by the scripts that run a row of steps (scripts/test.sh, scripts/fresh-root-test.sh),
# so that each step's time shows at the end, whether the run passes or fails:
#   step NAME COMMAND...   runs COMMAND as the step NAME and returns its exit status; set -e
#                          does not hold inside COMMAND, so a function's commands are chained
#   step_start NAME COMMAND...
#                          starts COMMAND as the step NAME in the background, its output kept
#                          until step_end NAME
#   step_end NAME          waits for the step NAME, prints its output and returns its exit
#                          status; its time is from its start to its own end
#   print_step_times       prints each step's name, time and whether it failed

step_times=()
step() {
    local name=$1 start status=0
    shift
    echo "== ${name}"
    start=$(date +%s)
    "$@" || status=$?
    step_times+=("$(printf '%-22s %5d s' "${name}" $(($(date +%s) - start)))$([ "${status}" -eq 0 ] || echo '  FAILED')")
    return "${status}"
}

declare -A step_pids step_folders
step_start() {
    local name=$1 folder
    shift
    folder=$(mktemp -d)
    echo "== ${name} (started, beside the next steps)"
    (
        date +%s >"${folder}/start"
        status=0
        "$@" >"${folder}/output" 2>&1 || status=$?
        date +%s >"${folder}/end"
        exit "${status}"
    ) &
    step_pids[${name}]=$!
    step_folders[${name}]=${folder}
}

step_end() {
    local name=$1 folder=${step_folders[$1]} status=0
    wait "${step_pids[${name}]}" || status=$?
    echo "== ${name}"
    cat "${folder}/output"
    step_times+=("$(printf '%-22s %5d s' "${name}" $(($(cat "${folder}/end") - $(cat "${folder}/start"))))$([ "${status}" -eq 0 ] || echo '  FAILED')")
    rm -rf "${folder}"
    unset "step_pids[${name}]"
    return "${status}"
}

print_step_times() {
    # A step still running in the background is waited for, so that its output and time show.
    local name
    for name in "${!step_pids[@]}"; do
        step_end "${name}" || true
    done
    echo "== times"
    printf '  %s\n' "${step_times[@]}"
}

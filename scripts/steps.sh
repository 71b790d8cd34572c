# shellcheck shell=bash
# Sourced by the scripts that run a row of steps (scripts/test.sh, scripts/fresh-root-test.sh),
# so that each step's time shows at the end, whether the run passes or fails:
#   step NAME COMMAND...   runs COMMAND as the step NAME and returns its exit status; set -e
#                          does not hold inside COMMAND, so a function's commands are chained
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

print_step_times() {
    echo "== times"
    printf '  %s\n' "${step_times[@]}"
}

#!/usr/bin/env bash
# Start-up time to the first window and peak memory of the viewer, against an empty Qt
# window, measured from outside under Xvfb (the viewer reads no command line).
#   scripts/measure-startup.sh [BUILD] [RUNS]
# For each run: start the program under /usr/bin/time -v, wait with xdotool search for its
# caption (polling every 5 ms), note the wall time, close it, read its peak resident memory.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-10}

measure() {  # program caption -> prints "seconds kilobytes" per run; uses run_all's scratch
    local program=$1 caption=$2
    for _ in $(seq "$runs"); do
        local log=$scratch/time.log
        local start end
        start=$(date +%s.%N)
        /usr/bin/time -v "$program" 2>"$log" &
        local pid=$!
        # Poll every 5 ms: xdotool's own --sync waits in steps of half a second.
        local window=""
        while [ -z "$window" ]; do
            window=$(xdotool search --onlyvisible --name "^${caption}\$" 2>/dev/null | head -n 1 || true)
            [ -n "$window" ] || sleep 0.005
        done
        end=$(date +%s.%N)
        xdotool windowclose "$window" 2>/dev/null || true
        sleep 0.2
        pkill -P "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        local kb
        kb=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$log")
        echo "$(echo "$end - $start" | bc -l) $kb"
    done
}

run_all() {
    # The figures of both programs, in a folder of their own under TMPDIR, gone at exit;
    # Qt's runtime folder too when the session has none (Qt would make one in TMPDIR).
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
        mkdir -m 700 "$scratch/runtime"
        export XDG_RUNTIME_DIR=$scratch/runtime
    fi
    measure "$build/bin/empty_window" "Empty Qt window" >"$scratch/empty.txt"
    measure "$build/bin/quillmoor-replay" "Quillmoor - Replay v1.1" >"$scratch/viewer.txt"
    median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }
    local et ev em vm
    et=$(cut -d' ' -f1 "$scratch/empty.txt" | median)
    ev=$(cut -d' ' -f1 "$scratch/viewer.txt" | median)
    em=$(cut -d' ' -f2 "$scratch/empty.txt" | median)
    vm=$(cut -d' ' -f2 "$scratch/viewer.txt" | median)
    printf 'empty window: start-up %.3f s, peak memory %d kB (median of %d)\n' "$et" "$em" "$runs"
    printf 'viewer:       start-up %.3f s, peak memory %d kB\n' "$ev" "$vm"
    printf 'ratios:       start-up %.2f, peak memory %.2f\n' "$(echo "$ev / $et" | bc -l)" "$(echo "$vm / $em" | bc -l)"
}

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1024x768x24 -noreset" "$0" "$build" "$runs"
fi
run_all

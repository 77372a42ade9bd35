#!/usr/bin/env bash
# Start-up time to the first paint and peak memory of the viewer, against an empty Qt
# window with the viewer's own guard against launching a message bus, measured from
# outside under Xvfb (the viewer reads no command line).
#   scripts/measure-startup.sh [BUILD] [RUNS]
# For each run, alternately for the two programs: note the wall time, start the program,
# and read from the toolkit's own log (its painting category, with a wall-clock time on
# each line) when it first flushed a painted window to the screen; read its peak resident
# memory (VmHWM) from /proc while it runs, close its window, and end it by its own pid
# should it not end by itself. Both run with a home, a runtime folder and a temporary
# folder of their own in one scratch folder, removed at exit: nothing is left behind, and
# the script fails if a message bus was launched for its display (dbus-launch's file).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-10}

# Seconds since the epoch, with a fraction, of the first flush in a log written with
# QT_MESSAGE_PATTERN below; empty while there is none.
first_paint() {
    local line
    line=$(grep -m 1 ' Flushing ' "$1" 2>/dev/null || true)
    [ -n "$line" ] || return 0
    date -d "${line%% *}" +%s.%N
}

measure_once() {  # program caption -> prints "seconds kilobytes"
    local program=$1 caption=$2 log=$scratch/paint.log
    : >"$log"
    local start pid
    start=$(date +%s.%N)
    HOME=$scratch/home XDG_RUNTIME_DIR=$scratch/runtime TMPDIR=$scratch/tmp \
        QT_LOGGING_RULES='qt.widgets.painting=true' \
        QT_MESSAGE_PATTERN='%{time yyyy-MM-ddTHH:mm:ss.zzz} %{category} %{message}' \
        "$program" 2>"$log" &
    pid=$!
    # Poll every 2 ms; the log is written as the program paints.
    local painted="" deadline=$((SECONDS + 30))
    while [ -z "$painted" ]; do
        painted=$(first_paint "$log")
        [ -n "$painted" ] && break
        if [ $SECONDS -gt $deadline ] || ! kill -0 "$pid" 2>/dev/null; then
            echo "measure-startup: $program showed no window" >&2
            kill "$pid" 2>/dev/null || true
            return 1
        fi
        sleep 0.002
    done
    local kb
    kb=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")
    local window
    window=$(xdotool search --onlyvisible --name "^${caption}\$" 2>/dev/null | head -n 1 || true)
    [ -z "$window" ] || xdotool windowclose "$window" 2>/dev/null || true
    # The program ends once its window is closed; else it is ended by its own pid.
    for _ in $(seq 200); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.01
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    echo "$(echo "$painted - $start" | bc -l) $kb"
}

run_all() {
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    mkdir -p "$scratch/home" "$scratch/tmp"
    mkdir -m 700 "$scratch/runtime"
    # dbus-launch writes its bus's address under the home of the password database, not
    # under $HOME, in a file named after the display: that file is watched too.
    local bus_files_before user_home
    user_home=$(getent passwd "$(id -u)" | cut -d: -f6)
    local display_number=${DISPLAY#*:}
    display_number=${display_number%%.*}
    bus_files_before=$(ls -A "$user_home/.dbus/session-bus" 2>/dev/null | grep -e "-$display_number\$" || true)
    : >"$scratch/empty.txt"
    : >"$scratch/viewer.txt"
    for _ in $(seq "$runs"); do
        measure_once "$build/bin/empty_window" "Empty Qt window" >>"$scratch/empty.txt"
        measure_once "$build/bin/quillmoor-replay" "Quillmoor - Replay v1.1" >>"$scratch/viewer.txt"
    done
    if [ -e "$scratch/home/.dbus" ] \
        || [ "$(ls -A "$user_home/.dbus/session-bus" 2>/dev/null | grep -e "-$display_number\$" || true)" != "$bus_files_before" ]; then
        echo "measure-startup: a message bus was started" >&2
        exit 1
    fi
    median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }
    # The spread of the times: the fastest and the slowest run.
    spread() { sort -n | awk 'NR == 1 {lo = $1} {hi = $1} END {printf "%.3f-%.3f", lo, hi}'; }
    local et ev em vm
    et=$(cut -d' ' -f1 "$scratch/empty.txt" | median)
    ev=$(cut -d' ' -f1 "$scratch/viewer.txt" | median)
    em=$(cut -d' ' -f2 "$scratch/empty.txt" | median)
    vm=$(cut -d' ' -f2 "$scratch/viewer.txt" | median)
    printf 'empty window: first paint %.3f s (runs %s s), peak memory %d kB (median of %d)\n' \
        "$et" "$(cut -d' ' -f1 "$scratch/empty.txt" | spread)" "$em" "$runs"
    printf 'viewer:       first paint %.3f s (runs %s s), peak memory %d kB\n' \
        "$ev" "$(cut -d' ' -f1 "$scratch/viewer.txt" | spread)" "$vm"
    printf 'ratios:       start-up %.2f, peak memory %.2f\n' "$(echo "$ev / $et" | bc -l)" "$(echo "$vm / $em" | bc -l)"
}

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1024x768x24 -noreset" "$0" "$build" "$runs"
fi
run_all

#!/usr/bin/env bash
# The windowed figures, measured under Xvfb (a display without a GPU, as on a build machine):
#   start-up  from starting the program to the first title frame shown (the trace the game writes
#             with QUILLMOOR_TRACE_FRAMES set), median of several starts
#   CPU       the game's share of one core while it idles on the title, in the game menu and in
#             the village, over SECONDS each, and the threads that used it
#   memory    peak resident memory (VmHWM) after all three
#   allocs    heap allocations a second on each thread of the game, in the village after loading
#             (counted by bench/window/count_allocs.c, preloaded)
# for each way frames reach the window (--renderer surface, gpu, and auto, the default).
#
# Usage: scripts/bench-window.sh [BUILD_DIR] [SECONDS]   (defaults: build/release, 10)
#   RENDERERS="surface gpu auto" (the default) picks the ways measured; "default" runs without
#   --renderer, for a game that has no such option.
# `make bench-window` builds the release game and runs this.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build/release"}
seconds=${2:-10}
game="$build/quillmoor"
[ -x "$game" ] || { echo "bench-window: no game at $game (make bench-window builds it)" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "bench-window: Xvfb is missing (scripts/deps.sh installs it)" >&2; exit 2; }

work=$(mktemp -d /tmp/quillmoor-bench-window-XXXXXX)
xvfb=""
gamepid=""
cleanup() {
    [ -n "$gamepid" ] && kill "$gamepid" 2>/dev/null && wait "$gamepid" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

cc -O2 -o "$work/press_keys" "$root/bench/window/press_keys.c" -lX11 -ldl
cc -O2 -shared -fPIC -o "$work/count_allocs.so" "$root/bench/window/count_allocs.c"

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
export DISPLAY=$display
mkdir -p "$work/runtime" "$work/saves"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"

ticks_of() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)

# Ends the game as closing its window does (SIGINT asks the game to close).
stop_game() {
    kill -INT "$gamepid" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$gamepid" 2>/dev/null || break; sleep 0.1; done
    kill "$gamepid" 2>/dev/null || true
    wait "$gamepid" 2>/dev/null || true
    gamepid=""
}

# CPU share of one core over the measuring time, and the busiest threads.
cpu_over() {
    local t0 t1 threads
    t0=$(ticks_of "$gamepid")
    declare -A before
    for t in /proc/"$gamepid"/task/*; do before[$(basename "$t")]=$(awk '{print $14 + $15}' "$t/stat"); done
    sleep "$seconds"
    t1=$(ticks_of "$gamepid")
    threads=""
    for t in /proc/"$gamepid"/task/*; do
        local id used
        id=$(basename "$t")
        used=$(( $(awk '{print $14 + $15}' "$t/stat") - ${before[$id]:-0} ))
        [ "$used" -gt 0 ] && threads="$threads $(cat "$t/comm")=$used"
    done
    awk -v d=$((t1 - t0)) -v s="$seconds" -v hz="$hz" -v th="$threads" \
        'BEGIN { printf "%.2f %% of a core (threads, clock ticks:%s)", 100 * d / (s * hz), (th == "" ? " none" : th) }'
}

for renderer in ${RENDERERS:-surface gpu auto}; do
    flags=(--renderer "$renderer")
    [ "$renderer" = default ] && flags=()
    echo "== ${flags[*]:-no --renderer}"

    # Start-up: to the first frame the game presents (the splash) and the second (the title, drawn
    # by the first tick, 66 ms after the timer starts).
    splashes=()
    starts=()
    ms_since() { local at=$1; echo $(( ${at%.*} * 1000 + 10#${at#*.} / 1000000 - $2 / 1000000 )); }
    for _ in $(seq 9); do
        t0=$(date +%s%N)
        QUILLMOOR_TRACE_FRAMES=1 "$game" "${flags[@]}" --save-dir "$work/saves" 2>"$work/trace" &
        gamepid=$!
        for _ in $(seq 100); do grep -q "present 2 at" "$work/trace" && break; sleep 0.05; done
        splash=$(awk '/present 1 at/ { print $5; exit }' "$work/trace")
        title=$(awk '/present 2 at/ { print $5; exit }' "$work/trace")
        stop_game
        [ -n "$splash" ] && splashes+=("$(ms_since "$splash" "$t0")")
        [ -n "$title" ] && starts+=("$(ms_since "$title" "$t0")")
    done
    median() { printf '%s\n' "$@" | sort -n | awk '{a[NR] = $1} END { print a[int((NR + 1) / 2)] }'; }
    echo "start-up to the first title frame: median $(median "${starts[@]}") ms (runs: $(printf '%s\n' "${starts[@]}" | sort -n | tr '\n' ' ')); to the splash: median $(median "${splashes[@]}") ms"

    # One run through title, game menu and village, with allocations counted.
    COUNT_ALLOCS_FILE="$work/allocs" LD_PRELOAD="$work/count_allocs.so" \
        "$game" "${flags[@]}" --save-dir "$work/saves" 2>"$work/stderr" &
    gamepid=$!
    sleep 2
    echo "title:   $(cpu_over)"
    "$work/press_keys" Right Right Right Return
    sleep 1
    echo "menu:    $(cpu_over)"
    "$work/press_keys" Down Return wait:1500 Return
    sleep 2
    echo "village: $(cpu_over)"
    kill -USR1 "$gamepid"
    sleep "$seconds"
    kill -USR1 "$gamepid"
    sleep 0.2
    awk -v s="$seconds" -v pid="$gamepid" '
        $1 == "end" { snap++; next }
        snap == 0 { first[$1] = $2 }
        snap == 1 { n = $2 - first[$1]; if (n > 0) { name = $1; f = "/proc/" pid "/task/" $1 "/comm";
                    if ((getline name < f) <= 0) name = "thread " $1 " (gone)"; close(f);
                    printf "  %s: %.1f a second (%.3f a tick)\n", name, n / s, n / s * 0.066; any = 1 } }
        END { if (!any) print "  none on any thread" }' "$work/allocs" > "$work/allocs-report"
    echo "allocations in the village, after loading:"
    cat "$work/allocs-report"
    grep VmHWM "/proc/$gamepid/status" | awk '{ printf "peak resident memory: %.1f MB\n", $2 / 1024 }'
    grep -h "quillmoor:" "$work/stderr" | grep -v "no audio device" | sed 's/^/game said: /' || true
    stop_game
done

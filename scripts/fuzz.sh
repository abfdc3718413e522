#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a while and prints one line of figures a target.
#
# Usage: scripts/fuzz.sh [BUILD_DIR]     (default: build/fuzz; `make fuzz` builds it first)
#   FUZZ_SECONDS=N   seconds each target runs (default 60)
#   FUZZ_RUNS=N      stop a target after N executions instead (when given)
#   FUZZ_TARGETS="save pack"   only these targets (names without fuzz_)
#
# Each target starts from its committed seeds (fuzz/corpus/NAME) and keeps what it finds in the
# build folder (BUILD_DIR/corpus/NAME), which later runs start from too; the committed seeds stay
# small. An input that crashes a target is kept as BUILD_DIR/artifacts/NAME-crash-... and the script
# exits 1 after the other targets have run.
set -uo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$here/build/fuzz"}
seconds=${FUZZ_SECONDS:-60}
targets=${FUZZ_TARGETS:-}
[ -d "$build/fuzz" ] || { echo "fuzz.sh: $build/fuzz: no fuzz build (cmake --preset fuzz && cmake --build --preset fuzz)" >&2; exit 2; }
build=$(cd "$build" && pwd)
if [ -z "$targets" ]; then
    for t in "$build"/fuzz/fuzz_*; do [ -x "$t" ] && targets+=" $(basename "$t" | sed 's/^fuzz_//')"; done
fi

mkdir -p "$build/artifacts"
status=0
printf '%-14s %14s %8s %8s %8s %10s\n' target executions exec/s edges features corpus
for name in $targets; do
    exe="$build/fuzz/fuzz_$name"
    [ -x "$exe" ] || { echo "fuzz.sh: no target fuzz_$name" >&2; status=2; continue; }
    corpus="$build/corpus/$name"
    mkdir -p "$corpus"
    limit=(-max_total_time="$seconds")
    [ -n "${FUZZ_RUNS:-}" ] && limit=(-runs="$FUZZ_RUNS")
    log="$build/artifacts/$name.log"
    (cd "$build/artifacts" && "$exe" "${limit[@]}" -print_final_stats=1 -artifact_prefix="$build/artifacts/$name-" \
        "$corpus" "$here/fuzz/corpus/$name") >"$log" 2>&1
    rc=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    done_line=$(grep -E '^#[0-9]+[[:space:]]+(DONE|INITED|NEW|REDUCE|pulse)' "$log" | tail -1)
    cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$done_line")
    ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$done_line")
    corp=$(sed -n 's/.* corp: \([0-9]*\).*/\1/p' <<<"$done_line")
    printf '%-14s %14s %8s %8s %8s %10s\n' "$name" "${runs:-?}" "${rate:-?}" "${cov:-?}" "${ft:-?}" "${corp:-?}"
    if [ $rc -ne 0 ]; then
        echo "fuzz.sh: fuzz_$name failed (exit $rc); see $log" >&2
        status=1
    fi
done
exit $status

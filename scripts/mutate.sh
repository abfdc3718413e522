#!/usr/bin/env bash
# Seeds one fault at a time into the game's code and runs the layer tests against it, to measure
# how many faults they catch. Slow (a rebuild for every fault), so it is run by hand, never by
# `make test`.
#
# Usage: scripts/mutate.sh [BUILD_DIR] [MUTANTS_FILE]   (defaults: build/asan, scripts/mutants.txt)
#   MUTATE_TESTS="test_rules test_model"   the test binaries to run (default: every layer's but e2e)
#
# A mutants file holds one fault a line, FILE|TEXT|REPLACEMENT: the first TEXT in FILE becomes
# REPLACEMENT. Prints each fault as caught or MISSED and the count; the source is put back after
# every fault, also when the script is stopped.
set -uo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$here/build/asan"}
mutants=${2:-"$here/scripts/mutants.txt"}
tests=${MUTATE_TESTS:-"test_base test_platform test_gfx test_model test_rules test_render test_shell"}
[ -f "$mutants" ] || { echo "mutate.sh: $mutants: no such file" >&2; exit 2; }
[ -d "$build" ] || { echo "mutate.sh: $build: no build (cmake --preset asan && cmake --build --preset asan)" >&2; exit 2; }

current=""
restore() { [ -n "$current" ] && git -C "$here" checkout -q -- "$current"; current=""; }
trap 'restore; exit 130' INT TERM

caught=0 total=0
while IFS='|' read -r file text replacement; do
    case "$file" in ''|'#'*) continue ;; esac
    path="$here/$file"
    if ! grep -qF -- "$text" "$path"; then
        echo "mutate.sh: $file: '$text' is not there (the code moved on: mend $mutants)" >&2
        continue
    fi
    if ! git -C "$here" diff --quiet -- "$file"; then
        echo "mutate.sh: $file has changes of its own: commit or stash them first" >&2
        exit 2
    fi
    current=$file
    TEXT=$text REPLACEMENT=$replacement python3 - "$path" <<'PY'
import os, sys
p = sys.argv[1]
s = open(p).read()
open(p, "w").write(s.replace(os.environ["TEXT"], os.environ["REPLACEMENT"], 1))
PY
    total=$((total + 1))
    verdict=MISSED
    if ! cmake --build "$build" -j"$(nproc)" --target $tests >/dev/null 2>&1; then
        verdict="caught (does not build)"
    else
        for t in $tests; do
            exe="$build/tests/$t"
            [ -x "$exe" ] || continue
            if ! "$exe" --gtest_brief=1 >/dev/null 2>&1; then verdict="caught by $t"; break; fi
        done
    fi
    [ "$verdict" != MISSED ] && caught=$((caught + 1))
    printf '%-40s %s\n' "$file: $replacement" "$verdict" | cut -c1-160
    restore
done < "$mutants"
cmake --build "$build" -j"$(nproc)" --target $tests >/dev/null 2>&1
echo "$caught of $total seeded faults caught"
[ "$caught" -eq "$total" ]

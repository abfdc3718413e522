#!/bin/sh
# Every hero's campaign played from several start-up clocks (each seeds the random numbers
# differently), and per hero and place the median, lowest and highest of the minutes, the deaths
# and the hero's level on leaving. One run is deterministic, but any change to the content moves
# every roll after it: the spread shows how much of a figure is luck.
#
#   scripts/playthrough-spread.sh [BUILD_DIR] [CLOCKS...]     (default build/release, five clocks)
set -eu
build=${1:-build/release}
[ $# -gt 0 ] && shift
clocks=${*:-1000 2000 3000 4000 5000}
driver="$build/tools/playthrough/quillmoor-playthrough"
[ -x "$driver" ] || { echo "playthrough-spread: $driver is not built" >&2; exit 2; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

pids=""
for c in warrior rogue huntress enchantress; do
    for k in $clocks; do
        "$driver" --class "$c" --clock "$k" >"$out/$c-$k.txt" 2>"$out/$c-$k.err" &
        pids="$pids $!"
    done
done
failed=0
for pid in $pids; do wait "$pid" || failed=1; done
if [ "$failed" -ne 0 ]; then
    for f in "$out"/*.err; do [ -s "$f" ] && { echo "${f%.err}" | sed 's|.*/||; s|-| from clock |'; cat "$f"; }; done >&2
fi

# Table lines: class place ticks minutes read deaths ... level-on-arrival -> level-on-leaving quests
cat "$out"/*.txt | awk -v runs="$(echo $clocks | wc -w)" '
function med(list,   n, a, i, j, t) {
    n = split(list, a, " ")
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] + 0 < a[i] + 0) { t = a[i]; a[i] = a[j]; a[j] = t }
    lo = a[1]; hi = a[n]
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
}
$2 ~ /^(village|forest|mountain|camp|arena|all)$/ && $1 != "class" {
    key = $1 " " $2
    if (!(key in seen)) { seen[key] = 1; order[++n] = key }
    minutes[key] = minutes[key] " " $4; deaths[key] = deaths[key] " " $6
    if ($2 != "all") for (f = 1; f < NF; f++) if ($f == "->") leaving[key] = leaving[key] " " $(f + 1)
}
END {
    printf "%d runs a hero (start-up clocks: median, lowest-highest)\n", runs
    printf "%-12s %-9s %18s %14s %16s\n", "class", "place", "minutes", "deaths", "level on leaving"
    for (i = 1; i <= n; i++) {
        k = order[i]; split(k, p, " ")
        m = med(minutes[k]); mlo = lo; mhi = hi
        d = med(deaths[k]); dlo = lo; dhi = hi
        if (p[2] != "all") { l = med(leaving[k]); l = sprintf("%s (%s-%s)", l, lo, hi) } else l = ""
        printf "%-12s %-9s %6.1f (%4.1f-%4.1f) %4s (%s-%s) %16s\n", p[1], p[2], m, mlo, mhi, d, dlo, dhi, l
    }
}'
if [ "$failed" -ne 0 ]; then
    echo "playthrough-spread: not every run was finished (above); the figures count the places played" >&2
    exit 1
fi

#!/usr/bin/env bash
# Regenerates docs/screenshots/ from headless runs of the built game and the pack tool.
# Usage: scripts/screenshots.sh BUILD_DIR   (make screenshots passes build/release)
set -euo pipefail
build=${1:-build/release}
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/docs/screenshots"
game=$(realpath "$build/quillmoor")
pack_tool=$(realpath "$build/quillmoor-pack")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

shot() { # name, script text
    printf '%s\n' "$2" > "$work/$1.txt"
    (cd "$work" && "$game" --headless --script "$work/$1.txt" --save-dir "$work/saves")
}

shot title "tick
screenshot $out/title.png"

# For each hero: pick it on the title (keys go left to right: Rogue, Enchantress, Warrior, Huntress),
# start a new game, read the introduction, then close it and look at the village.
declare -A rights=([warrior]=3 [rogue]=1 [huntress]=4 [enchantress]=2)
for hero in warrior rogue huntress enchantress; do
    keys=""
    for ((i = 0; i < ${rights[$hero]}; i++)); do keys+="key right"$'\n'; done
    shot "$hero" "tick
${keys}tick
key start
tick
key down
key start
tick 3
screenshot $out/intro-$hero.png
key start
tick 2
screenshot $out/village-$hero.png
key m
tick 2
screenshot $out/menu-$hero.png"
done

# Each hero in the mountain, as the playthrough finds it on arriving there (once the places before
# it exist in the pack).
playthrough=$(realpath "$build/tools/playthrough/quillmoor-playthrough")
mkdir -p "$work/pt"
for hero in warrior rogue huntress enchantress; do
    "$playthrough" --class "$hero" --until-level 4 --screenshots "$work/pt" >/dev/null 2>&1 || true
    if [ -f "$work/pt/$hero-3-mountain.png" ]; then cp "$work/pt/$hero-3-mountain.png" "$out/mountain-$hero.png"; fi
done

"$pack_tool" contact-sheet "$out/contact-sheet.png"
for n in 6000 6005 6010 6015 6002; do
    "$pack_tool" render-map "$n" "$out/map-$n.png"
done
echo "screenshots written to $out"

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
    new_game="tick
${keys}tick
key start
tick
key down
key start
tick 3"
    shot "$hero" "$new_game
screenshot $out/intro-$hero.png
key start
tick 2
screenshot $out/village-$hero.png
key m
tick 2
screenshot $out/menu-$hero.png"
    # Down the south road, past Odo's farm and the fen, to Dunstan's mill.
    shot "$hero-south" "$new_game
key start
tick 2
keydown down
tick 230
keyup down
tick 2
screenshot $out/village-south-$hero.png"
done

# Each hero in every later place, as the playthrough finds them on arriving there, and the ending:
# the run is played to the end of the game and recorded; its last input closes the closing text,
# so the recording without it, replayed, shows the text (and a second picture scrolled down).
playthrough=$(realpath "$build/tools/playthrough/quillmoor-playthrough")
mkdir -p "$work/pt"
for hero in warrior rogue huntress enchantress; do
    mkdir -p "$work/saves-$hero" "$work/replay-$hero"
    "$playthrough" --class "$hero" --until-level 6 --screenshots "$work/pt" --save-dir "$work/saves-$hero" \
        --record "$work/pt/$hero.txt" >/dev/null 2>&1 || true
    for place in 2-forest 3-mountain 4-camp 5-arena; do
        [ -f "$work/pt/$hero-$place.png" ] && cp "$work/pt/$hero-$place.png" "$out/${place#*-}-$hero.png"
    done
    if [ -f "$work/pt/$hero-5-arena.png" ] && tail -n 3 "$work/pt/$hero.txt" | head -n 1 | grep -q '^keydown'; then
        {
            head -n -3 "$work/pt/$hero.txt"
            echo "screenshot $out/ending-$hero.png"
            for ((i = 0; i < 12; i++)); do printf 'key down\ntick\n'; done
            echo "screenshot $out/ending-$hero-2.png"
        } > "$work/ending-$hero.txt"
        (cd "$work" && "$game" --headless --script "$work/ending-$hero.txt" --save-dir "$work/replay-$hero")
    fi
done

"$pack_tool" contact-sheet "$out/contact-sheet.png"
for n in 6000 6005 6010 6015 6001 6002 6003 6004; do
    "$pack_tool" render-map "$n" "$out/map-$n.png"
done
echo "screenshots written to $out"

#!/bin/sh
# Plays one hero's short game in the real window under Xvfb, keys through xdotool, with
# --record: the title, the weapon taken up and swung a few times in the village's first screen,
# a save, back to the main menu, "Continue", a few steps, the window closed. The recordings of
# this folder were made with it; test_e2e replays them headless and wants the end state and the
# last screen that the replay here writes beside the recording (OUT.end.json, OUT.end.png).
#
#   tests/e2e/recordings/record.sh warrior|rogue|huntress|enchantress OUT.txt [GAME_BINARY]
#
# Needs Xvfb and xdotool (scripts/deps.sh installs them). It stays in the village's first screen
# and fights no monster, so that the monsters' numbers cannot change what it records.
set -eu
class=$1
out=$2
game=${3:-build/release/quillmoor}
case $class in # how many presses of Right highlight the hero on the title
    rogue) rights=1 ;; enchantress) rights=2 ;; warrior) rights=3 ;; huntress) rights=4 ;;
    *) echo "record.sh: no hero class '$class'" >&2; exit 2 ;;
esac
work=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
display=:$((50 + $$ % 400))
Xvfb "$display" -screen 0 800x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 1
export DISPLAY=$display
# Folders of its own: the single-instance lock, so that a game played beside it is no bother.
export XDG_RUNTIME_DIR="$work/run"
export XDG_CONFIG_HOME="$work/config" # the default keys, whatever your settings say
mkdir -m 700 "$XDG_RUNTIME_DIR"
"$game" --mute --record "$out" --save-dir "$work/saves" &
pid=$!
window=$(xdotool search --sync --name Verolith | head -1)
xdotool windowfocus --sync "$window" 2>/dev/null || true
sleep 1.5
# A key held for about two ticks, then a pause, as a player presses it.
press() { xdotool keydown "$1"; sleep 0.15; xdotool keyup "$1"; sleep "${2:-0.3}"; }
hold() { xdotool keydown "$1"; sleep "$2"; xdotool keyup "$1"; sleep 0.3; }
i=0
while [ $i -lt $rights ]; do press Right; i=$((i + 1)); done
press Return 1          # the hero: the main menu
press Down; press Return 1.5   # "New": the village and its greeting
press Return            # the greeting closed
hold Right 0.45         # onto the weapon beside the hero
press Return            # what was taken up
press space 0.6; press space 0.6; press space 0.6   # swung at nothing
hold Down 0.3
press m; press Down; press Down; press Down; press Return 1   # "Save"
press m; press Down; press Down; press Down; press Down; press Down; press Return 1   # "Quit Game"
press Return 1          # "Continue": the places the save offers
press Return 2          # the village again, as saved, with its greeting
press Return            # the greeting closed
hold Up 0.3
sleep 0.5
kill -TERM "$pid"       # the window closed as the desktop closes it
wait "$pid"

# The replay's end, for the test: the recording less its closing line, then the state and screen.
base=${out%.txt}
{ sed '$d' "$out"; echo "state $base.end.json"; echo "screenshot $base.end.png"; } > "$work/replay.txt"
"$game" --headless --script "$work/replay.txt" --save-dir "$work/replay-saves"

#!/usr/bin/env bash
# The browser's build of the game.
#   scripts/web.sh build PACK          the page into build/web/ (emscripten, the `wasm` preset),
#                                      playing with the resource pack PACK
#   scripts/web.sh serve [PORT]        serves build/web/ on http://127.0.0.1:PORT/ (8080)
#   scripts/web.sh test GAME PACK      builds the page, then plays it in headless Chromium against
#                                      the headless desktop game GAME (tests/web/page_test.mjs), and
#                                      puts its saves, tabs and end through their paces
#                                      (tests/web/session_test.mjs)
#   scripts/web.sh bench GAME PACK     the frame's costs in the browser and the idle CPU, as JSON
# Emscripten's JavaScript optimizer finds its acorn module only through NODE_PATH, in Debian's
# node module folder, where node-acorn puts it; the preset sets it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/build/web"
JOBS=${JOBS:-4}

build() {
    local pack
    pack=$(realpath "$1")
    [ -f "$pack" ] || { echo "web.sh: $1: no such resource pack" >&2; exit 2; }
    command -v emcc >/dev/null || { echo "web.sh: emcc is missing: run scripts/deps.sh" >&2; exit 2; }
    cd "$root"
    cmake --preset wasm -DQUILLMOOR_WEB_PACK="$pack" -DQUILLMOOR_WEB_OUT="$out" >/dev/null
    cmake --build --preset wasm -j"$JOBS"
}

browser() { # the node script, then its arguments
    local script=$1 game pack
    game=$(realpath "$2")
    pack=$3
    shift 3
    [ -x "$game" ] || { echo "web.sh: $game: not the game's executable" >&2; exit 2; }
    [ -d "$root/tests/web/node_modules/puppeteer-core" ] || { echo "web.sh: puppeteer-core is missing: run scripts/deps.sh" >&2; exit 2; }
    build "$pack" >/dev/null
    node "$root/tests/web/$script" --page "$out" --game "$game" --chromium /usr/bin/chromium "$@"
}

case "${1:-}" in
build) build "${2:?web.sh build PACK}" ;;
serve)
    port=${2:-8080}
    [ -f "$out/index.html" ] || { echo "web.sh: $out has no page: make web first" >&2; exit 2; }
    echo "Quillmoor is on http://127.0.0.1:$port/ (Ctrl+C stops it)"
    exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$out" ;;
test)
    shift
    rc=0
    browser page_test.mjs "$@" || rc=1
    browser session_test.mjs "$@" || rc=1
    exit $rc ;;
bench) shift; browser bench.mjs "$@" ;;
*) echo "usage: scripts/web.sh build PACK | serve [PORT] | test GAME PACK [--screenshots DIR] | bench GAME PACK" >&2; exit 2 ;;
esac

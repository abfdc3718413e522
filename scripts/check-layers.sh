#!/usr/bin/env bash
# Keeps the game's layers pointing one way:
#   base <- platform <- gfx <- model <- rules <- render <- shell
# A file may include headers of its own layer and of the layers below it, never above or across.
# The backends are leaves: platform/headless is for the shell and the tools, platform/sdl and the
# embedded data only for the game's entry point (shell/main.cpp), platform/web only for the
# browser's (shell/web_main.cpp). A backend itself stands on the platform's common part and base. Inside base, gfx, model, rules
# and render the files, each header taken together with its own source file, form no cycle: a
# rule reaches only the rules before it. (The platform's services are one interface that its
# backends implement across several files, and the shell's files all share the application record
# that its source wires together; there the back edges are the design.)
#
# Usage: scripts/check-layers.sh [SOURCE_ROOT]   (default: src/ of this repo)
# Prints one line per offending include or cycle and exits 1; prints nothing and exits 0 when clean.
set -euo pipefail

root=${1:-"$(cd "$(dirname "$0")/.." && pwd)/src"}
[ -d "$root" ] || { echo "check-layers: $root is not a folder" >&2; exit 2; }
cd "$root"

rank() {
    case "$1" in
    base) echo 0 ;;
    platform) echo 1 ;;
    gfx) echo 2 ;;
    model) echo 3 ;;
    rules) echo 4 ;;
    render) echo 5 ;;
    shell) echo 6 ;;
    *) echo -1 ;;
    esac
}

# The layer a folder belongs to: its first path component; the backends are their own leaves.
layer_of() {
    case "$1" in
    platform/sdl* | platform/headless* | platform/web*) echo "${1%%/*}/$(cut -d/ -f2 <<<"$1")" ;;
    *) echo "${1%%/*}" ;;
    esac
}

# May a file in folder `from` (file path `file`) include a header of layer `to`?
allowed() {
    local from=$1 to=$2 file=$3
    case "$to" in
    data | platform/sdl)
        [ "$file" = shell/main.cpp ] || [ "$from" = "$to" ]
        return ;;
    platform/web)
        [ "$file" = shell/web_main.cpp ] || [ "$from" = "$to" ]
        return ;;
    platform/headless)
        [ "$from" = "$to" ] || [ "$from" = shell ]
        return ;;
    esac
    case "$from" in
    platform/sdl | platform/headless | platform/web) from=platform ;;
    esac
    local rf rt
    rf=$(rank "$from")
    rt=$(rank "$to")
    [ "$rf" -ge 0 ] && [ "$rt" -ge 0 ] && [ "$rt" -le "$rf" ]
}

status=0
edges=$(mktemp)
trap 'rm -f "$edges"' EXIT

while IFS= read -r file; do
    from=$(layer_of "$(dirname "$file")")
    node=${file%.*}
    while IFS= read -r inc; do
        [ -n "$inc" ] || continue
        [[ "$inc" == */* ]] || continue # a bare name is a system or local header
        to=$(layer_of "$(dirname "$inc")")
        if ! allowed "$from" "$to" "$file"; then
            echo "$file includes $inc: $from may not include $to (layers: base <- platform <- gfx <- model <- rules <- render <- shell)"
            status=1
        fi
        target=${inc%.*}
        [ "$target" != "$node" ] && [ -e "$inc" ] && [[ "$from" =~ ^(base|gfx|model|rules|render)$ ]] && echo "$node $target" >>"$edges"
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find . -type f \( -name '*.h' -o -name '*.cpp' \) | sed 's|^\./||' | sort)

# tsort reports every loop it finds on stderr; the files in a loop include each other.
if ! loops=$(tsort "$edges" 2>&1 >/dev/null); then
    cycle=$(sed -n 's/^tsort: //p' <<<"$loops" | grep -v 'input contains a loop' | tr '\n' ' ')
    echo "include cycle among: ${cycle% }"
    status=1
fi
exit $status

#!/usr/bin/env bash
# Installs the build into a temporary prefix, checks that everything a desktop looks for is there,
# and starts the installed game headless the way its desktop entry does.
# usage: scripts/install-test.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

id=org.quillmoor.Quillmoor
want=(bin/quillmoor bin/quillmoor-pack share/applications/$id.desktop share/metainfo/$id.metainfo.xml
      share/man/man6/quillmoor.6 share/man/man1/quillmoor-pack.1)
for size in 16 24 32 48 64 128 256; do want+=("share/icons/hicolor/${size}x${size}/apps/$id.png"); done
for f in "${want[@]}"; do
    [ -f "$prefix/$f" ] || { echo "not installed: $f" >&2; exit 1; }
done
desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate --no-net --no-color "$prefix/share/metainfo/$id.metainfo.xml" >/dev/null
if command -v groff >/dev/null; then
    for m in man6/quillmoor.6 man1/quillmoor-pack.1; do
        out=$(groff -man -Tutf8 -ww -z "$prefix/share/man/$m" 2>&1)
        [ -z "$out" ] || { echo "$m: $out" >&2; exit 1; }
    done
fi

# The desktop entry's command, found on PATH as a launcher finds it, run headless with a script.
exec_line=$(sed -n 's/^Exec=//p' "$prefix/share/applications/$id.desktop")
script="$prefix/start.script"
printf 'tick 40\nstate %s\n' "$prefix/state.json" >"$script"
home="$prefix/home"
mkdir -p "$home"
PATH="$prefix/bin:$PATH" HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
    $exec_line --headless --script "$script"
grep -q '"onTitle": *1\|"onTitle": *true' "$prefix/state.json" || { echo "the installed game did not reach the title" >&2; cat "$prefix/state.json" >&2; exit 1; }
"$prefix/bin/quillmoor-pack" list "$build/quillmoor.pack" >/dev/null
echo "installed and started from $prefix"

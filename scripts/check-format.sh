#!/usr/bin/env bash
# Keeps the C++ sources as clang-format writes them (the root .clang-format), so a change carries no
# layout noise. The version is pinned: another clang-format lays the same code out differently.
#
# Usage: scripts/check-format.sh [FOLDER]
#   without FOLDER: the .cpp and .h files git tracks in this repository (less this check's own
#   misformatted sample); with FOLDER: every .cpp and .h under it.
# Prints one line per file that differs and exits 1; prints nothing and exits 0 when clean.
# CLANG_FORMAT names the program (default clang-format-14, else clang-format).
set -euo pipefail

want=14
cf=${CLANG_FORMAT:-}
if [ -z "$cf" ]; then
    if command -v clang-format-$want >/dev/null; then cf=clang-format-$want; else cf=clang-format; fi
fi
command -v "$cf" >/dev/null || { echo "check-format: $cf not found (Debian's clang-format-$want)"; exit 1; }
version=$("$cf" --version | sed -n 's/.*version \([0-9][0-9]*\)\..*/\1/p')
if [ "$version" != "$want" ]; then
    echo "check-format: $cf is version ${version:-unknown}; the tree is laid out by version $want (Debian's clang-format-$want)"
    exit 1
fi

repo="$(cd "$(dirname "$0")/.." && pwd)"
files=()
if [ $# -gt 0 ]; then
    [ -d "$1" ] || { echo "check-format: $1 is not a folder" >&2; exit 2; }
    cd "$1"
    while IFS= read -r -d '' f; do files+=("${f#./}"); done < <(find . -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
else
    cd "$repo"
    while IFS= read -r -d '' f; do files+=("$f"); done < <(git ls-files -z -- '*.cpp' '*.h' ':!:tests/format/misformatted/*')
fi

status=0
for f in "${files[@]}"; do
    if ! "$cf" --style=file "$f" | cmp -s - "$f"; then
        echo "$f differs from $cf's output (make format)"
        status=1
    fi
done
exit $status

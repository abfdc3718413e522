#!/usr/bin/env bash
# Installs the Debian packages that building, testing and playing need.
# As root it runs apt-get; otherwise it prints the one line to run and stops.
set -euo pipefail

PACKAGES=(
    build-essential cmake pkg-config
    libsdl2-dev libpng-dev zlib1g-dev
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    nlohmann-json3-dev libtomlplusplus-dev
    clang libclang-rt-14-dev clang-format-14
    xvfb xauth xdotool
    desktop-file-utils appstream
    emscripten node-acorn chromium
)
# npm comes with Debian's nodejs as its own package; a node from elsewhere brings its own.
command -v npm >/dev/null || PACKAGES+=(npm)

missing=()
for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" -eq 0 ]; then
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq
        apt-get install -y -qq --no-install-recommends "${missing[@]}"
    else
        echo "Quillmoor needs these Debian packages. Run:" >&2
        echo "  sudo apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
fi

# The browser test's npm packages, as pinned by tests/web/package-lock.json; installed again only
# when the lock changes. puppeteer-core downloads no browser: the test drives Debian's chromium.
web_tests="$(cd "$(dirname "$0")/.." && pwd)/tests/web"
stamp="$web_tests/node_modules/.quillmoor-lock"
if ! cmp -s "$web_tests/package-lock.json" "$stamp"; then
    (cd "$web_tests" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error >/dev/null)
    cp "$web_tests/package-lock.json" "$stamp"
fi

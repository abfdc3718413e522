#!/usr/bin/env bash
# Installs the Debian packages that building, testing and playing need.
# As root it runs apt-get; otherwise it prints the one line to run and stops.
set -euo pipefail

PACKAGES=(
    build-essential cmake pkg-config
    libsdl2-dev libpng-dev zlib1g-dev
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    nlohmann-json3-dev
    clang libclang-rt-14-dev
    xvfb xauth
)

missing=()
for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
    echo "Quillmoor needs these Debian packages. Run:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
fi

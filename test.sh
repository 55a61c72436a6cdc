#!/usr/bin/env bash
# Builds Tandrel with its tests and runs the whole suite. Installs the Debian
# packages the tests need when they are missing (as root, or through sudo).
# With CI set, compiler warnings are errors.
set -euo pipefail
cd "$(dirname "$0")"

packages=(cmake ninja-build g++ pkg-config libssl-dev libisal-dev libgtest-dev libgmock-dev libvterm-dev
    groff-base mandoc bash-completion)
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed' || missing+=("$package")
done
if ((${#missing[@]})); then
    if ! command -v apt-get >/dev/null; then
        echo "test.sh: no apt-get here; install these first: ${missing[*]}" >&2
        exit 1
    fi
    if ((EUID == 0)); then
        as_root=()
    elif command -v sudo >/dev/null; then
        as_root=(sudo)
    else
        echo "test.sh: not root and no sudo; as root run: apt-get install ${missing[*]}" >&2
        exit 1
    fi
    echo "test.sh: installing ${missing[*]}"
    "${as_root[@]}" apt-get update
    DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}" </dev/null
fi

cmake -B build -G Ninja -DTANDREL_TESTS=ON ${CI:+-DTANDREL_WERROR=ON}
cmake --build build
ctest --test-dir build --output-on-failure --no-tests=error -j "$(nproc)"

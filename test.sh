#!/usr/bin/env bash
# Builds Tandrel with its tests and runs the whole suite. Installs the Debian
# packages the tests need when they are missing (as root, or through sudo).
# With CI set, compiler warnings are errors.
set -euo pipefail
cd "$(dirname "$0")"

. tools/packages.sh
install_missing test.sh "${build_packages[@]}" libgtest-dev libgmock-dev libvterm-dev groff-base mandoc \
    bash-completion

cmake -B build -G Ninja -DTANDREL_TESTS=ON ${CI:+-DTANDREL_WERROR=ON}
cmake --build build
ctest --test-dir build --output-on-failure --no-tests=error -j "$(nproc)"

#!/usr/bin/env bash
# Builds Tandrel and starts it with the arguments given: no arguments for the
# dialogue, a command for the command line (./run.sh --help). Installs the
# Debian packages the build needs when they are missing (as root, or through
# sudo). What it says itself goes to standard error, so that Tandrel's
# standard output stays its own.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/tools/packages.sh"
install_missing run.sh "${build_packages[@]}"

[[ -f $here/build/build.ninja ]] || cmake -S "$here" -B "$here/build" -G Ninja >&2
cmake --build "$here/build" --target tandrel >&2
exec "$here/build/tandrel" "$@"

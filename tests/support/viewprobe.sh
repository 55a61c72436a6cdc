#!/bin/sh
# Checks what a layer's view lets its sources include: each case names a
# view, a header and whether an include of it builds there or fails. A view
# shows of the platform only the public headers of the rooms its layer names.
#   viewprobe.sh CXX VIEWS VIEW:HEADER:builds|fails ...
set -eu
[ "$#" -gt 2 ] || { echo "viewprobe: usage: viewprobe.sh CXX VIEWS CASE..." >&2; exit 2; }
cxx=$1
views=$2
shift 2
probe=$(mktemp -d "${TMPDIR:-/tmp}/viewprobe.XXXXXX")
trap 'rm -rf "$probe"' EXIT
bad=0
for case in "$@"; do
    view=${case%%:*}
    rest=${case#*:}
    header=${rest%:*}
    expect=${rest##*:}
    [ -d "$views/$view" ] || { echo "viewprobe: no view $views/$view" >&2; exit 2; }
    printf '#include "%s"\n' "$header" >"$probe/probe.cpp"
    if "$cxx" -std=c++20 -fsyntax-only -I "$views/$view" "$probe/probe.cpp" 2>"$probe/errors"; then
        got=builds
    else
        got=fails
    fi
    if [ "$got" != "$expect" ]; then
        echo "viewprobe: $view including $header $got, it should have: $expect"
        [ "$got" = fails ] && sed 's/^/  /' "$probe/errors"
        bad=1
    else
        echo "viewprobe: $view including $header $got"
    fi
done
exit "$bad"

#!/bin/sh
# Fails when two object files of the program's libraries define the same
# external symbol. The linker takes the first definition it meets from a
# static library and never reports the other, so two routines of one name in
# two layers would silently be one of them in the shipped program. Weak
# symbols (inline functions, templates) are meant to be shared and are left
# out.
#   onedefinition.sh LIBRARY...
set -eu
[ "$#" -gt 0 ] || { echo "onedefinition: no library given" >&2; exit 2; }
defined=$(nm -A -g --defined-only "$@") || { echo "onedefinition: nm failed" >&2; exit 2; }
[ -n "$defined" ] || { echo "onedefinition: no symbols in $*" >&2; exit 2; }
twice=$(printf '%s\n' "$defined" | awk 'NF >= 3 && $(NF-1) ~ /^[BDGRST]$/ { print $NF }' | sort | uniq -d)
if [ -n "$twice" ]; then
    echo "onedefinition: symbols defined in more than one object file:"
    for symbol in $twice; do
        printf '%s\n' "$defined" | awk -v s="$symbol" '$NF == s { print "  " $1 }' | sed "s/\$/ $symbol/"
    done
    exit 1
fi
echo "onedefinition: every symbol of the program is defined once"

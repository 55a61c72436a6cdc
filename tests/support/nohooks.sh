#!/bin/sh
# Fails when the shipped executable holds test code: a symbol with "test" or
# "Test" in its name (set_test_drives, con_use_test_io, TestDrive, ...), a
# routine of the test drive table or console (read_table_file, stored_bytes,
# test_io), the name of the test table's environment variable, or any use of
# the environment at all (the program reads none). The runtime of a
# sanitizer build brings its own symbols and reads its options from the
# environment; those are not the program's and are left out.
#   nohooks.sh EXECUTABLE
set -eu
exe=$1
[ -x "$exe" ] || { echo "nohooks: no executable $exe" >&2; exit 2; }
symbols=$(nm -C "$exe") || { echo "nohooks: nm cannot read $exe" >&2; exit 2; }
[ -n "$symbols" ] || { echo "nohooks: $exe has no symbols to check" >&2; exit 2; }
found=0
runtime='__(sanitizer|asan|ubsan|lsan|sancov|interception)|fuzzer::'
hooks=$(printf '%s\n' "$symbols" | grep -E '[Tt]est|read_table_file|stored_bytes' | grep -Ev "$runtime" || true)
if [ -n "$hooks" ]; then
    echo "nohooks: $exe holds test symbols:"
    printf '%s\n' "$hooks"
    found=1
fi
if grep -q 'TANDREL_TEST' "$exe"; then
    echo "nohooks: $exe holds the text TANDREL_TEST"
    found=1
fi
if ! printf '%s\n' "$symbols" | grep -Eq "$runtime" && nm -D "$exe" | grep -Eq ' U (secure_)?getenv(@|$)'; then
    echo "nohooks: $exe reads the environment (getenv)"
    found=1
fi
[ "$found" -eq 0 ] && echo "nohooks: no test hook in $exe"
exit "$found"

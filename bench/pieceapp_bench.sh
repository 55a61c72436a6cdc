#!/usr/bin/env bash
# Copier throughput against cat, on this machine, in one run:
#   bench/pieceapp_bench.sh [BUILD_DIR] [ROUNDS]
# Makes a 1 GiB and a 64 MiB file in a temporary directory, warms the cache,
# then interleaves rounds of pieceapp (the whole range appended to a fresh
# destination), `cat src > dst` and, for reference, a plain read/write copy
# (`dd bs=128K`; cat itself may copy inside the kernel with copy_file_range).
# Prints the median time ratios for 1 GiB and the peak resident memory of
# both sizes.
set -euo pipefail

build=${1:-build}
rounds=${2:-9}
bench=$build/bench/pieceapp_bench
[[ -x $bench ]] || { echo "no $bench: build the pieceapp_bench target first" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/pieceapp-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

head -c $((1024 * 1024 * 1024)) /dev/urandom >"$work/big"
head -c $((64 * 1024 * 1024)) /dev/urandom >"$work/small"
cat "$work/big" "$work/small" >/dev/null

now() { date +%s%N; }

# Prints the nanoseconds one command takes, on a fresh destination.
timed() {
    rm -f "$work/dst"
    sync
    local start end
    start=$(now)
    "$@"
    end=$(now)
    echo $((end - start))
}

run_pieceapp() { "$bench" "$work" "$1" dst >/dev/null; }
run_cat() { cat "$work/$1" >"$work/dst"; }
run_dd() { dd if="$work/$1" of="$work/dst" bs=128K status=none; }

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

ratios=()
ddratios=()
echo "round  pieceapp_s  cat_s  dd_s  pieceapp/cat  pieceapp/dd"
for ((i = 1; i <= rounds; i++)); do
    p=$(timed run_pieceapp big)
    c=$(timed run_cat big)
    cmp -s "$work/big" "$work/dst" || { echo "cat copy differs" >&2; exit 1; }
    d=$(timed run_dd big)
    r=$(awk -v p="$p" -v c="$c" 'BEGIN { printf "%.3f", p / c }')
    rd=$(awk -v p="$p" -v d="$d" 'BEGIN { printf "%.3f", p / d }')
    ratios+=("$r")
    ddratios+=("$rd")
    awk -v i="$i" -v p="$p" -v c="$c" -v d="$d" -v r="$r" -v rd="$rd" \
        'BEGIN { printf "%5d  %10.3f  %5.3f  %4.3f  %12s  %11s\n", i, p / 1e9, c / 1e9, d / 1e9, r, rd }'
done
rm -f "$work/dst"
"$bench" "$work" big dst >/dev/null
cmp -s "$work/big" "$work/dst" || { echo "pieceapp copy differs" >&2; exit 1; }

echo "median ratio pieceapp/cat (1 GiB): $(printf '%s\n' "${ratios[@]}" | median)"
echo "median ratio pieceapp/dd bs=128K (1 GiB): $(printf '%s\n' "${ddratios[@]}" | median)"

# Peak resident memory in KiB, as /usr/bin/time reports it.
peak() {
    rm -f "$work/dst"
    /usr/bin/time -v "$@" 2>&1 >/dev/null | awk -F': ' '/Maximum resident set size/ { print $2 }'
}
for f in small big; do
    pm=$(peak "$bench" "$work" "$f" dst)
    cm=$(peak sh -c "cat '$work/$f' >'$work/dst'")
    label=$([[ $f == small ]] && echo "64 MiB" || echo "1 GiB")
    echo "peak RSS $label: pieceapp ${pm} KiB, cat (via sh) ${cm} KiB"
done
echo "cores: $(nproc)"

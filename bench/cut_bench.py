#!/usr/bin/env python3
"""What the cut's checksum file costs, and a sparse source: `tandrel cut`
of a file into 10 pieces with its checksum file (the default) against the
same cut with --no-checksum, and `openssl dgst -sha256` of the file (one
sequential SHA-256, the floor of a cut that hashes the whole file); then a
sparse file cut into 10 pieces against `split -n 10`, with the bytes each
side's pieces take on the disk. Interleaved round by round; prints the
medians of wall and processor time and the ratios.

    python3 bench/cut_bench.py [--tandrel build/tandrel] [--rounds 7] [--mib 1024]
                               [--sparse-gib 10]
"""

import argparse
import os
import shutil
import statistics
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_bench import fresh, make_source, timed  # noqa: E402


def medians(rounds, key):
    return [statistics.median(r[key][k] for r in rounds) for k in (0, 1)]


def ratio(rounds, a, b, k):
    return statistics.median(r[a][k] / r[b][k] for r in rounds)


def allocated(directory):
    """Bytes the files of `directory` take on the disk."""
    return sum(os.stat(os.path.join(directory, f)).st_blocks * 512 for f in os.listdir(directory))


def hash_round(tandrel, work, source):
    t = {}
    fresh(work, "SUMS")
    t["cut"], _ = timed([tandrel, "cut", source, "--pieces", "10", "-o", os.path.join(work, "SUMS")])
    t["openssl"], _ = timed(["openssl", "dgst", "-sha256", source])
    fresh(work, "BARE")
    t["cut --no-checksum"], _ = timed([tandrel, "cut", source, "--pieces", "10", "--no-checksum",
                                       "-o", os.path.join(work, "BARE")])
    return t


def sparse_round(tandrel, work, source):
    t = {}
    fresh(work, "TP", "SP")
    t["cut"], _ = timed([tandrel, "cut", source, "--pieces", "10", "--no-checksum", "-o",
                         os.path.join(work, "TP")])
    t["bytes cut"] = allocated(os.path.join(work, "TP"))
    shutil.rmtree(os.path.join(work, "TP"))
    t["split"], _ = timed(["split", "-n", "10", source, os.path.join(work, "SP", "x")])
    t["bytes split"] = allocated(os.path.join(work, "SP"))
    shutil.rmtree(os.path.join(work, "SP"))
    return t


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tandrel", default="build/tandrel")
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--mib", type=int, default=1024)
    parser.add_argument("--sparse-gib", type=int, default=10)
    args = parser.parse_args()
    tandrel = os.path.abspath(args.tandrel)
    work = tempfile.mkdtemp(prefix="cutbench", dir=".")
    try:
        source = os.path.join(work, "BIG.BIN")
        make_source(source, args.mib)
        rounds = [hash_round(tandrel, work, source) for _ in range(args.rounds)]
        print(f"{args.mib} MiB in 10 pieces, medians of {args.rounds} interleaved rounds "
              "(processor = user + system seconds):")
        for key in ("cut", "cut --no-checksum", "openssl"):
            wall, cpu = medians(rounds, key)
            print(f"  {key:<18} {wall:6.3f} s wall {cpu:6.3f} s processor")
        for a, b in (("cut", "cut --no-checksum"), ("cut", "openssl")):
            print(f"  {a} / {b}: wall {ratio(rounds, a, b, 0):.2f}, "
                  f"processor {ratio(rounds, a, b, 1):.2f}")
        os.remove(source)

        sparse = os.path.join(work, "SPARSE.BIN")
        with open(sparse, "wb") as f:
            f.truncate(args.sparse_gib << 30)
            f.seek((args.sparse_gib << 30) // 2)
            f.write(os.urandom(1 << 20))
        rounds = [sparse_round(tandrel, work, sparse) for _ in range(args.rounds)]
        print(f"a sparse file of {args.sparse_gib} GiB (1 MiB of data) in 10 pieces, "
              f"medians of {args.rounds} interleaved rounds:")
        for key in ("cut", "split"):
            wall, cpu = medians(rounds, key)
            disk = statistics.median(r["bytes " + key] for r in rounds)
            print(f"  {key:<6} {wall:7.3f} s wall {cpu:7.3f} s processor, "
                  f"its pieces take {disk / 1048576:.1f} MiB on the disk")
        print(f"  cut / split: wall {ratio(rounds, 'cut', 'split', 0):.3f}, "
              f"processor {ratio(rounds, 'cut', 'split', 1):.3f}")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()

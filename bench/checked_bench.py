#!/usr/bin/env python3
"""What checking costs the command line: `tandrel verify` of a series cut
into 10 pieces with its checksum file against `openssl dgst -sha256` of the
original (one sequential SHA-256 of the file, the floor of a verify that
checks the original's hash too), and `tandrel paste` of that series with its
checksum file against the same paste without it. Interleaved round by
round; prints the medians of wall and processor time of each, and the
ratios.

    python3 bench/checked_bench.py [--tandrel build/tandrel] [--rounds 7] [--mib 1024]
"""

import argparse
import filecmp
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_bench import fresh, make_source, run  # noqa: E402


def must(argv, ok=(0,)):
    secs, _, code = run(argv)
    if code not in ok:
        sys.exit(f"{' '.join(argv)} ended with exit code {code}")
    return secs


def one_round(tandrel, work, source):
    times = {}
    checked = os.path.join(work, "CHECKED", "BIG")
    bare = os.path.join(work, "BARE", "BIG")
    times["verify"] = must([tandrel, "verify", checked])
    times["openssl"] = must(["openssl", "dgst", "-sha256", source])
    for kind, series in (("paste checked", checked), ("paste unchecked", bare)):
        out = os.path.join(work, "OUT", "back")
        if os.path.exists(out):
            os.remove(out)
        times[kind] = must([tandrel, "paste", series, "-o", out])
        if not filecmp.cmp(source, out, shallow=False):
            sys.exit(f"{kind}: the pasted file differs from the source")
    return times


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--tandrel", default="build/tandrel")
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--mib", type=int, default=1024)
    args = parser.parse_args()
    tandrel = os.path.abspath(args.tandrel)
    work = tempfile.mkdtemp(prefix="checked-bench-")
    try:
        source = os.path.join(work, "BIG.BIN")
        make_source(source, args.mib)
        fresh(work, "CHECKED", "BARE", "OUT")
        help_text = subprocess.run([tandrel, "--help"], capture_output=True, text=True).stdout
        flag = [] if "--no-checksum" in help_text else ["--checksum"]
        must([tandrel, "cut", source, "--pieces", "10", "-o", os.path.join(work, "CHECKED")] + flag)
        for name in os.listdir(os.path.join(work, "CHECKED")):
            if not name.endswith(".sha256"):
                shutil.copy(os.path.join(work, "CHECKED", name), os.path.join(work, "BARE"))
        rounds = [one_round(tandrel, work, source) for _ in range(args.rounds)]
        print(f"{args.mib} MiB in 10 pieces, medians of {args.rounds} interleaved rounds:")
        print(f"{'':18} {'wall s':>8} {'processor s':>12}")
        medians = {}
        for kind in rounds[0]:
            wall = statistics.median(r[kind][0] for r in rounds)
            cpu = statistics.median(r[kind][1] for r in rounds)
            medians[kind] = (wall, cpu)
            print(f"{kind:18} {wall:8.3f} {cpu:12.3f}")
        for a, b in (("verify", "openssl"), ("paste checked", "paste unchecked")):
            print(f"{a} / {b}: wall {medians[a][0] / medians[b][0]:.2f}, "
                  f"processor {medians[a][1] / medians[b][1]:.2f}")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()

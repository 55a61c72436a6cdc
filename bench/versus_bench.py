#!/usr/bin/env python3
"""Two builds of Tandrel against each other: an older binary and a newer one
do the same cuts and pastes on the same file, interleaved round by round,
through the dialogue (keys on a pipe, a cut by number into 10 pieces and the
paste back) and through the command line (cut --pieces 10, paste). Prints
the medians of wall and processor time of each, and the ratio new/old.

The command line's cut is measured without checksums on both sides (an older
build wrote none by default; a newer one is told --no-checksum when its
--help offers it), and with them (--checksum on an older build, the default
on a newer one).

    python3 bench/versus_bench.py OLD NEW [--rounds 7] [--sizes 1,1024]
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
from e2e_bench import cut_keys, fresh, make_source, paste_keys, run  # noqa: E402


def must(argv, stdin_bytes=None):
    secs, _, code = run(argv, stdin_bytes)
    if code != 0:
        sys.exit(f"{' '.join(argv)} ended with exit code {code}")
    return secs


def options(tandrel):
    help_text = subprocess.run([tandrel, "--help"], capture_output=True, text=True).stdout
    newer = "--no-checksum" in help_text
    return (["--no-checksum"] if newer else []), ([] if newer else ["--checksum"])


def one_round(tandrel, work, source):
    name = os.path.basename(source)
    base = os.path.splitext(name)[0]
    plain, sums = options(tandrel)
    t = {}
    fresh(work, "P", "O")
    pieces, out = os.path.join(work, "P"), os.path.join(work, "O")
    t["dialogue cut"] = must([tandrel], cut_keys(source, pieces))
    t["dialogue paste"] = must([tandrel], paste_keys(pieces, name, out))
    if not filecmp.cmp(source, os.path.join(out, name), shallow=False):
        sys.exit("the dialogue's paste differs from the source")
    fresh(work, "P", "O")
    t["cli cut"] = must([tandrel, "cut", source, "--pieces", "10", "-o", pieces] + plain)
    rebuilt = os.path.join(out, name)
    t["cli paste"] = must([tandrel, "paste", os.path.join(pieces, base + ".pr1"), "-o", rebuilt])
    if not filecmp.cmp(source, rebuilt, shallow=False):
        sys.exit("the command line's paste differs from the source")
    fresh(work, "P", "O")
    t["cli cut, checksum"] = must([tandrel, "cut", source, "--pieces", "10", "-o", pieces] + sums)
    t["cli paste, checksum"] = must(
        [tandrel, "paste", os.path.join(pieces, base + ".pr1"), "-o", rebuilt])
    return t


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("old")
    parser.add_argument("new")
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--sizes", default="1,1024", help="source sizes in MiB")
    args = parser.parse_args()
    builds = {"old": os.path.abspath(args.old), "new": os.path.abspath(args.new)}
    work = tempfile.mkdtemp(prefix="tv", dir="/tmp")
    try:
        for mib in [int(s) for s in args.sizes.split(",")]:
            source = os.path.join(work, "BIG.DAT")
            make_source(source, mib)
            got = {which: [] for which in builds}
            for _ in range(args.rounds):
                for which, tandrel in builds.items():
                    got[which].append(one_round(tandrel, work, source))
            print(f"{mib} MiB, medians of {args.rounds} interleaved rounds "
                  f"(wall / processor seconds):")
            for job in got["old"][0]:
                med = {w: [statistics.median(r[job][k] for r in got[w]) for k in (0, 1)]
                       for w in builds}
                print(f"  {job:<20} old {med['old'][0]:7.3f} / {med['old'][1]:7.3f}   "
                      f"new {med['new'][0]:7.3f} / {med['new'][1]:7.3f}   "
                      f"new/old wall {med['new'][0] / med['old'][0]:.2f}, "
                      f"processor {med['new'][1] / med['old'][1]:.2f}")
            os.remove(source)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()

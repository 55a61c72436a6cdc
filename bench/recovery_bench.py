#!/usr/bin/env python3
"""Recovery pieces: what they cost and what they save, against par2.

Round by round, interleaved, on one file (1 GiB by default) in the page
cache:

  cut --pieces 10 --parity 2   against  cut --pieces 10 (it writes 20% more;
                               both hash every piece and the whole file, for
                               the checksum file and the manifest), and
                               against cut --pieces 10 --no-checksum
  paste, 2 data pieces missing against  paste of the plain series
  repair of 2 lost data pieces against  paste of the plain series
  par2 create -r20             against  cut --pieces 10 --parity 2
  par2 repair of 2 x 9% zeroed against  paste, 2 data pieces missing

Prints the medians of wall and processor (user + system) seconds, the
ratios of the medians' wall times, and the peak resident memory of each.
Every pasted and repaired file is compared with the source.

    python3 bench/recovery_bench.py [--tandrel build/tandrel] [--rounds 5] [--mib 1024]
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
from e2e_bench import fresh, make_source, timed  # noqa: E402


def remove(path):
    if os.path.exists(path):
        os.remove(path)


def same(a, b, what):
    if not filecmp.cmp(a, b, shallow=False):
        sys.exit(f"{what}: the file differs from the source")


def damage_for_par2(path, size):
    """Zeroes 2 stretches of 9% of the file each, far apart: about what 2 lost
    pieces of 10 are, a little less, so that par2's 20% also covers the
    blocks the stretches only touch."""
    stretch = size * 9 // 100
    with open(path, "r+b") as f:
        for k in (2, 6):
            f.seek(k * size // 10)
            f.write(bytes(stretch))


def one_round(tandrel, par2, work, source):
    t, peak = {}, {}
    plain, parity = os.path.join(work, "PLAIN"), os.path.join(work, "PARITY")
    out = os.path.join(work, "OUT")
    fresh(work, "PLAIN", "PARITY", "SUMS")

    t["cut"], peak["cut"] = timed([tandrel, "cut", source, "--pieces", "10", "-o", plain])
    t["cut --no-checksum"], peak["cut --no-checksum"] = timed(
        [tandrel, "cut", source, "--pieces", "10", "--no-checksum", "-o",
         os.path.join(work, "SUMS")])
    t["cut --parity 2"], peak["cut --parity 2"] = timed(
        [tandrel, "cut", source, "--pieces", "10", "--parity", "2", "-o", parity])

    remove(out)
    t["paste"], peak["paste"] = timed([tandrel, "paste", os.path.join(plain, "BIG"), "-o", out])
    same(source, out, "paste")
    for n in (3, 7):
        os.remove(os.path.join(parity, f"BIG.pr{n}"))
    remove(out)
    t["paste, 2 missing"], peak["paste, 2 missing"] = timed(
        [tandrel, "paste", os.path.join(parity, "BIG"), "-o", out])
    same(source, out, "paste with 2 pieces missing")
    remove(out)
    t["repair, 2 lost"], peak["repair, 2 lost"] = timed(
        [tandrel, "repair", os.path.join(parity, "BIG")])
    if subprocess.run([tandrel, "verify", os.path.join(parity, "BIG")],
                      stdout=subprocess.DEVNULL).returncode != 0:
        sys.exit("verify after repair: the series is not sound")

    p2 = os.path.join(work, "P2")
    fresh(work, "P2")
    copy = os.path.join(p2, "BIG.DAT")
    shutil.copyfile(source, copy)
    subprocess.run(["cat", copy], stdout=subprocess.DEVNULL, check=True)
    t["par2 create -r20"], peak["par2 create -r20"] = timed(
        [par2, "create", "-q", "-q", "-r20", os.path.join(p2, "BIG.DAT.par2"), copy])
    damage_for_par2(copy, os.path.getsize(source))
    t["par2 repair"], peak["par2 repair"] = timed(
        [par2, "repair", "-q", "-q", os.path.join(p2, "BIG.DAT.par2")])
    same(source, copy, "par2 repair")
    return t, peak


PAIRS = (("cut --parity 2", "cut", "at most 1.5"),
         ("cut --parity 2", "cut --no-checksum", "none: it hashes nothing"),
         ("paste, 2 missing", "paste", "at most 2"),
         ("repair, 2 lost", "paste", "at most 1"),
         ("par2 create -r20", "cut --parity 2", "at least 20"),
         ("par2 repair", "paste, 2 missing", "at least 20"))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tandrel", default="build/tandrel")
    parser.add_argument("--par2", default="par2")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--mib", type=int, default=1024)
    args = parser.parse_args()
    tandrel = os.path.abspath(args.tandrel)
    par2 = shutil.which(args.par2)
    if par2 is None:
        sys.exit("no par2 here: install it for this bench (Debian par2)")

    work = tempfile.mkdtemp(prefix="tr", dir="/tmp")
    try:
        source = os.path.join(work, "BIG.DAT")
        make_source(source, args.mib)
        times, peaks = {}, {}
        for _ in range(args.rounds):
            t, peak = one_round(tandrel, par2, work, source)
            for key in t:
                times.setdefault(key, []).append(t[key])
                peaks[key] = max(peaks.get(key, 0), peak[key])
        print(f"{args.mib} MiB, {os.cpu_count()} cores, medians of {args.rounds} interleaved "
              f"rounds (seconds; processor = user + system):")
        med = {}
        for key, values in times.items():
            med[key] = (statistics.median(v[0] for v in values),
                        statistics.median(v[1] for v in values))
            print(f"  {key:<18} wall {med[key][0]:7.3f}  processor {med[key][1]:7.3f}  "
                  f"peak {peaks[key] / 1024:7.1f} MiB")
        for a, b, goal in PAIRS:
            print(f"  {a} / {b}: wall {med[a][0] / med[b][0]:.2f} (goal: {goal})")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()

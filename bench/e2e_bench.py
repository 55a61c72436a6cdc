#!/usr/bin/env python3
"""End-to-end throughput of Tandrel against split and cat.

The real tandrel, driven through its keys on a pipe, cuts a file by number
into 10 pieces in a directory and pastes them back into another directory.
In the same run, interleaved round by round, `split -n 10` and `cat` do the
same work on the same file. Prints the median ratios (cut/split, paste/cat)
of the processor time (user + system) each process takes: the dialogue's
tones and pauses keep their durations (700 ms at the end of a paste), and
sleeping is no work, so wall-clock ratios are printed beside them only for
reference. It also
checks that every pasted file equals the source, and prints the peak
resident memory of tandrel for each file size.

    python3 bench/e2e_bench.py [--tandrel build/tandrel] [--rounds 5] [--sizes 64,1024]
"""

import argparse
import filecmp
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def dos(host):
    """The DOS form of a host path on C: (the root of the host)."""
    return "C:" + host.replace("/", "\\")


def run(argv, stdin_bytes=None, stdout=subprocess.DEVNULL):
    """Runs a command; gives ((wall seconds, processor seconds), peak resident KiB, exit code).

    The peak is measured by GNU time around the command: a child of this
    script would count the memory of the script it was forked from.
    """
    report = tempfile.NamedTemporaryFile(mode="r", suffix=".rss")
    argv = ["/usr/bin/time", "-q", "-o", report.name, "-f", "%M"] + argv
    start = time.perf_counter()
    proc = subprocess.Popen(argv, stdin=subprocess.PIPE if stdin_bytes is not None else None,
                            stdout=stdout, stderr=subprocess.STDOUT)
    if stdin_bytes is not None:
        proc.stdin.write(stdin_bytes)
        proc.stdin.close()
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.perf_counter() - start
    peak = int(report.read().split()[-1])
    return (wall, usage.ru_utime + usage.ru_stime), peak, os.waitstatus_to_exitcode(status)


def cut_keys(source, piecedir):
    # Main menu 1: cut; 2: type the path; option 3: by number; 10 pieces;
    # n: another destination, typed; ENTER after the cut; 3: exit.
    return ("1" "2" + dos(source) + "\n" "3" "10\n" "n" "2" + dos(piecedir) + "\n" "\n" "3").encode()


def paste_keys(piecedir, name, outdir):
    # Main menu 2: paste; 2: from a directory, typed; the big file's name;
    # n: another destination, typed; ENTER after the paste; 3: exit.
    return ("2" "2" "2" + dos(piecedir) + "\n" + name + "\n" "n" "2" + dos(outdir) + "\n" "\n"
            "3").encode()


def make_source(path, mib):
    chunk = os.urandom(1 << 20)
    with open(path, "wb") as f:
        for _ in range(mib):
            f.write(chunk)
    subprocess.run(["cat", path], stdout=subprocess.DEVNULL, check=True)  # into the page cache


def one_round(tandrel, work, source):
    name = os.path.basename(source)
    base = os.path.splitext(name)[0]
    times = {}
    peaks = []
    for d in ("TPIECES", "TOUT", "SPIECES", "COUT"):
        shutil.rmtree(os.path.join(work, d), ignore_errors=True)
        os.mkdir(os.path.join(work, d))

    secs, peak, code = run([tandrel], cut_keys(source, os.path.join(work, "TPIECES")))
    if code != 0:
        sys.exit(f"tandrel cut ended with exit code {code}")
    times["cut"] = secs
    peaks.append(peak)

    secs, _, code = run(["split", "-n", "10", source, os.path.join(work, "SPIECES", "x")])
    times["split"] = secs

    secs, peak, code = run([tandrel], paste_keys(os.path.join(work, "TPIECES"), name,
                                                 os.path.join(work, "TOUT")))
    if code != 0:
        sys.exit(f"tandrel paste ended with exit code {code}")
    times["paste"] = secs
    peaks.append(peak)

    pieces = sorted(os.listdir(os.path.join(work, "SPIECES")))
    with open(os.path.join(work, "COUT", name), "wb") as out:
        secs, _, code = run(["cat"] + [os.path.join(work, "SPIECES", p) for p in pieces],
                            stdout=out)
    times["cat"] = secs

    pasted = os.path.join(work, "TOUT", name)
    if not filecmp.cmp(source, pasted, shallow=False):
        sys.exit("the pasted file differs from the source")
    if len([p for p in os.listdir(os.path.join(work, "TPIECES")) if p.startswith(base)]) != 10:
        sys.exit("tandrel did not write 10 pieces")
    return times, max(peaks)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tandrel", default="build/tandrel")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--sizes", default="64,1024", help="source sizes in MiB")
    args = parser.parse_args()
    tandrel = os.path.abspath(args.tandrel)

    print(f"cores: {os.cpu_count()}")
    work = tempfile.mkdtemp(prefix="tb", dir="/tmp")
    try:
        for mib in [int(s) for s in args.sizes.split(",")]:
            source = os.path.join(work, "BIG.DAT")
            make_source(source, mib)
            ratios = {key: [] for key in ("cut", "paste", "cut wall", "paste wall")}
            peaks = []
            for _ in range(args.rounds):
                times, peak = one_round(tandrel, work, source)
                for kind, base in (("cut", "split"), ("paste", "cat")):
                    ratios[kind].append(times[kind][1] / times[base][1])
                    ratios[kind + " wall"].append(times[kind][0] / times[base][0])
                peaks.append(peak)
            med = {key: statistics.median(values) for key, values in ratios.items()}
            print(f"{mib} MiB: cut/split {med['cut']:.2f}, paste/cat {med['paste']:.2f} "
                  f"(processor time, median of {args.rounds}; wall clock "
                  f"{med['cut wall']:.2f} and {med['paste wall']:.2f}), "
                  f"peak resident memory of tandrel {max(peaks) / 1024:.1f} MiB, "
                  f"pasted file equal to the source")
            os.remove(source)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()

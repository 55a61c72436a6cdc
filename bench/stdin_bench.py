#!/usr/bin/env python3
"""The cut of standard input against split, both reading the same pipe.

`cat FILE` writes a file of the page cache into a pipe; on the other end
`tandrel cut - --name NAME --size SIZE` (with --no-checksum, and with its
checksum file as by default) or `split -b SIZE -` cuts it into a directory
of pieces. Interleaved round by round, the script times the cutting process
alone: its wall time from the pipe's start to its end, and its processor
time (user + system); it prints the medians, their ratios against split and
the peak resident memory of tandrel, and checks once that the pieces paste
back into the file.

    python3 bench/stdin_bench.py [--tandrel build/tandrel] [--mib 1024] [--rounds 7]
"""

import argparse
import filecmp
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def piped(argv, source, cwd):
    """Runs `cat source | argv` in `cwd`; gives (wall, processor) seconds and the peak KiB of argv."""
    report = tempfile.NamedTemporaryFile(mode="r", suffix=".rss")
    # Each run starts with nothing of another's still to be written.
    os.sync()
    start = time.perf_counter()
    cat = subprocess.Popen(["cat", source], stdout=subprocess.PIPE)
    proc = subprocess.Popen(["/usr/bin/time", "-q", "-o", report.name, "-f", "%M"] + argv,
                            stdin=cat.stdout, cwd=cwd, stdout=subprocess.DEVNULL)
    cat.stdout.close()
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.perf_counter() - start
    cat.wait()
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{' '.join(argv)} ended with exit code {os.waitstatus_to_exitcode(status)}")
    return (wall, usage.ru_utime + usage.ru_stime), int(report.read().split()[-1])


def fresh(path):
    shutil.rmtree(path, ignore_errors=True)
    os.mkdir(path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tandrel", default="build/tandrel")
    parser.add_argument("--mib", type=int, default=1024)
    parser.add_argument("--rounds", type=int, default=7)
    args = parser.parse_args()
    tandrel = os.path.abspath(args.tandrel)
    size = str((args.mib << 20) // 10)

    work = tempfile.mkdtemp(prefix="stdinbench")
    try:
        source = os.path.join(work, "source")
        chunk = os.urandom(1 << 20)
        with open(source, "wb") as f:
            for _ in range(args.mib):
                f.write(chunk)
        subprocess.run(["cat", source], stdout=subprocess.DEVNULL, check=True)

        runs = {
            "tandrel cut - --no-checksum": [tandrel, "cut", "-", "--name", "s", "--size", size,
                                            "--no-checksum"],
            "tandrel cut - (checksum file)": [tandrel, "cut", "-", "--name", "s", "--size", size],
            "split -b": ["split", "-b", size, "-", "x"],
        }
        times = {name: [] for name in runs}
        peaks = []
        for _ in range(args.rounds):
            for name, argv in runs.items():
                out = os.path.join(work, "out")
                fresh(out)
                secs, peak = piped(argv, source, out)
                times[name].append(secs)
                if argv[0] == tandrel:
                    peaks.append(peak)

        out = os.path.join(work, "out")
        fresh(out)
        piped(runs["tandrel cut - --no-checksum"], source, out)
        back = os.path.join(work, "back")
        subprocess.run([tandrel, "paste", os.path.join(out, "s"), "-o", back], check=True,
                       stderr=subprocess.DEVNULL)
        if not filecmp.cmp(source, back, shallow=False):
            sys.exit("the pasted file differs from the source")

        split_wall = statistics.median(t[0] for t in times["split -b"])
        split_cpu = statistics.median(t[1] for t in times["split -b"])
        print(f"{args.mib} MiB through a pipe in pieces of {size} bytes, medians of "
              f"{args.rounds} interleaved rounds")
        print("| command | wall s | processor s | wall / split | processor / split |")
        print("|---|---|---|---|---|")
        for name in runs:
            wall = statistics.median(t[0] for t in times[name])
            cpu = statistics.median(t[1] for t in times[name])
            print(f"| `{name}` | {wall:.3f} | {cpu:.3f} | {wall / split_wall:.2f} | "
                  f"{cpu / split_cpu:.2f} |")
        print(f"peak memory of tandrel: {max(peaks) / 1024:.1f} MiB; the pasted file equals "
              "the source")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()

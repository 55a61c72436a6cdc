#!/usr/bin/env python3
"""End-to-end throughput of Tandrel against split and cat.

The real tandrel, driven through its keys on a pipe, cuts a file by number
into 10 pieces in a directory and pastes them back into another directory.
In the same run, interleaved round by round, `split -n 10` and `cat` do the
same work on the same file. Prints the median ratios (cut/split, paste/cat)
of the processor time (user + system) each process takes: the dialogue's
tones and pauses keep their durations (700 ms at the end of a paste), and
sleeping is no work, so wall-clock ratios are printed beside them only for
reference. Beside the ratios it prints the median processor time of a paste
and of cat in milliseconds: for a small file (1 MiB) that is where the cost
of the dialogue itself shows, its pauses included. It also checks that every
pasted file equals the source, and prints the peak resident memory of
tandrel for each file size.

The command line is measured the same way, interleaved round by round
against the tools a script would use: `tandrel cut --pieces 10
--no-checksum` against `split -n 10`, `tandrel cut --size --no-checksum`
against `split -b`, `tandrel paste` against `cat`, and the cut with its
checksum file (`--checksum`, the default) against `split` followed by
`sha256sum` of the pieces (and a paste that checks them against
`sha256sum -c` followed by `cat`). Here both processor time and wall time
count: the command line has no pauses.

    python3 bench/e2e_bench.py [--tandrel build/tandrel] [--rounds 5] [--sizes 1,64,1024]
                               [--only dialogue|cli]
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
    # Each command starts with nothing of another's still to be written: the
    # writes one leaves in the page cache would slow whichever comes next.
    os.sync()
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


def fresh(work, *dirs):
    for d in dirs:
        shutil.rmtree(os.path.join(work, d), ignore_errors=True)
        os.mkdir(os.path.join(work, d))


def timed(argv, cwd=None, stdout=subprocess.DEVNULL):
    """Runs a command that must succeed; gives ((wall, processor) seconds, peak KiB)."""
    secs, peak, code = run(argv, stdout=stdout) if cwd is None else run_in(argv, cwd, stdout)
    if code != 0:
        sys.exit(f"{' '.join(argv)} ended with exit code {code}")
    return secs, peak


def run_in(argv, cwd, stdout):
    old = os.getcwd()
    os.chdir(cwd)
    try:
        return run(argv, stdout=stdout)
    finally:
        os.chdir(old)


def add(a, b):
    return (a[0] + b[0], a[1] + b[1])


def cli_round(tandrel, work, source, piecebytes):
    """One round of the command line against split, cat and sha256sum."""
    name = os.path.basename(source)
    base = os.path.splitext(name)[0]
    t = {}
    peaks = []
    T, S = os.path.join(work, "CP"), os.path.join(work, "SP")

    fresh(work, "CP", "SP")
    t["cut"], peak = timed([tandrel, "cut", source, "--pieces", "10", "--no-checksum", "-o", T])
    peaks.append(peak)
    t["split"], _ = timed(["split", "-n", "10", source, os.path.join(S, "x")])

    out = os.path.join(work, "OUT")
    if os.path.exists(out):
        os.remove(out)
    t["paste"], peak = timed([tandrel, "paste", os.path.join(T, base + ".pr1"), "-o", out])
    peaks.append(peak)
    if not filecmp.cmp(source, out, shallow=False):
        sys.exit("the pasted file differs from the source")
    os.remove(out)
    pieces = [os.path.join(S, p) for p in sorted(os.listdir(S))]
    with open(out, "wb") as f:
        t["cat"], _ = timed(["cat"] + pieces, stdout=f)
    os.remove(out)

    fresh(work, "CP", "SP")
    t["cut -b"], peak = timed(
        [tandrel, "cut", source, "--size", str(piecebytes), "--no-checksum", "-o", T])
    t["split -b"], _ = timed(["split", "-b", str(piecebytes), source, os.path.join(S, "x")])

    fresh(work, "CP", "SP")
    t["cut sums"], peak = timed([tandrel, "cut", source, "--pieces", "10", "-o", T, "--checksum"])
    peaks.append(peak)
    secs, _ = timed(["split", "-n", "10", source, os.path.join(S, "x")])
    with open(os.path.join(S, "sums"), "wb") as f:
        hashed, _ = timed(["sha256sum"] + sorted(p for p in os.listdir(S) if p != "sums"),
                          cwd=S, stdout=f)
    t["split+sha256sum"] = add(secs, hashed)

    t["paste sums"], peak = timed([tandrel, "paste", os.path.join(T, base + ".pr1"), "-o", out])
    peaks.append(peak)
    if not filecmp.cmp(source, out, shallow=False):
        sys.exit("the pasted file differs from the source")
    os.remove(out)
    checked, _ = timed(["sha256sum", "-c", "--quiet", "sums"], cwd=S)
    pieces = [os.path.join(S, p) for p in sorted(os.listdir(S)) if p != "sums"]
    with open(out, "wb") as f:
        catted, _ = timed(["cat"] + pieces, stdout=f)
    os.remove(out)
    t["sha256sum -c+cat"] = add(checked, catted)
    return t, max(peaks)


CLI_PAIRS = (("cut", "split"), ("cut -b", "split -b"), ("paste", "cat"),
             ("cut sums", "split+sha256sum"), ("paste sums", "sha256sum -c+cat"))


def cli_bench(tandrel, work, source, mib, rounds):
    ratios = {(a, b, k): [] for a, b in CLI_PAIRS for k in (0, 1)}
    seconds = {key: [] for pair in CLI_PAIRS for key in pair}
    peaks = []
    piecebytes = max(1, (mib << 20) // 10 + 1)
    for _ in range(rounds):
        t, peak = cli_round(tandrel, work, source, piecebytes)
        for a, b in CLI_PAIRS:
            for k in (0, 1):
                ratios[(a, b, k)].append(t[a][k] / t[b][k])
        for key in seconds:
            seconds[key].append(t[key])
        peaks.append(peak)
    print(f"{mib} MiB, command line, medians of {rounds} interleaved rounds "
          f"(processor = user + system seconds; wall seconds):")
    for a, b in CLI_PAIRS:
        cpu = statistics.median(ratios[(a, b, 1)])
        wall = statistics.median(ratios[(a, b, 0)])
        ta = [statistics.median(x[k] for x in seconds[a]) for k in (1, 0)]
        tb = [statistics.median(x[k] for x in seconds[b]) for k in (1, 0)]
        print(f"  tandrel {a:<10} {ta[0]:6.3f} cpu {ta[1]:6.3f} wall | {b:<17} "
              f"{tb[0]:6.3f} cpu {tb[1]:6.3f} wall | ratio cpu {cpu:.2f}, wall {wall:.2f}")
    print(f"  peak resident memory of tandrel {max(peaks) / 1024:.1f} MiB")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tandrel", default="build/tandrel")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--sizes", default="1,64,1024", help="source sizes in MiB")
    parser.add_argument("--only", choices=("dialogue", "cli"), help="measure one of the two")
    args = parser.parse_args()
    tandrel = os.path.abspath(args.tandrel)

    print(f"cores: {os.cpu_count()}")
    work = tempfile.mkdtemp(prefix="tb", dir="/tmp")
    try:
        for mib in [int(s) for s in args.sizes.split(",")]:
            source = os.path.join(work, "BIG.DAT")
            make_source(source, mib)
            if args.only != "dialogue":
                cli_bench(tandrel, work, source, mib, args.rounds)
            if args.only == "cli":
                os.remove(source)
                continue
            ratios = {key: [] for key in ("cut", "paste", "cut wall", "paste wall")}
            processor = {key: [] for key in ("paste", "cat")}
            peaks = []
            for _ in range(args.rounds):
                times, peak = one_round(tandrel, work, source)
                for kind, base in (("cut", "split"), ("paste", "cat")):
                    ratios[kind].append(times[kind][1] / times[base][1])
                    ratios[kind + " wall"].append(times[kind][0] / times[base][0])
                for kind in processor:
                    processor[kind].append(times[kind][1] * 1000)
                peaks.append(peak)
            med = {key: statistics.median(values) for key, values in ratios.items()}
            ms = {key: statistics.median(values) for key, values in processor.items()}
            print(f"{mib} MiB: cut/split {med['cut']:.2f}, paste/cat {med['paste']:.2f} "
                  f"(processor time, median of {args.rounds}; wall clock "
                  f"{med['cut wall']:.2f} and {med['paste wall']:.2f}), "
                  f"paste {ms['paste']:.1f} ms and cat {ms['cat']:.1f} ms of processor time, "
                  f"peak resident memory of tandrel {max(peaks) / 1024:.1f} MiB, "
                  f"pasted file equal to the source")
            os.remove(source)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()

"""`xbtool check` of a table and its indexes with and without a memory limit.

Runs the check in turns (which goes first alternates from run to run):

  unlimited  as it is, the files in the page cache;
  limited    under a limit of LIMIT MiB: a cgroup (systemd-run --scope -p
             MemoryMax=, which also bounds the page cache the check's reads
             fill) where systemd runs, else prlimit --as= (the process's
             address space only: the page cache is not bounded), as said;
  evicted    the table's pages dropped from the page cache every 10 ms while
             the check runs, standing in for a memory limit that bounds the
             page cache where no cgroup can be had.

Prints each way's least, median and greatest seconds (wall clock) and peak
resident memory of the check, the ratio of the medians to the unlimited one,
and whether every run printed the same findings.

Usage: check_memory.py XBTOOL DIR [--runs N] [--limit MIB] [--no-evicted]
DIR holds RECIPES.DBF and RECIPES1.NTX .. RECIPES6.NTX.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import threading
import time

INDEXES = ["RECIPES%d.NTX" % n for n in range(1, 7)]


def systemd_scope(limit_mib):
    """The command prefix of a cgroup scope with the memory limit, or None."""
    if shutil.which("systemd-run") is None:
        return None
    user = [] if os.geteuid() == 0 else ["--user"]
    prefix = ["systemd-run", "--quiet", "--scope"] + user + ["-p", "MemoryMax=%dM" % limit_mib, "-p", "MemorySwapMax=0"]
    if subprocess.run(prefix + ["true"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode != 0:
        return None
    return prefix


def drop_cached_pages(paths):
    for path in paths:
        fd = os.open(path, os.O_RDONLY)
        try:
            os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED)
        finally:
            os.close(fd)


class Evicting:
    """Drops the pages of `paths` from the page cache every 10 ms while it runs."""

    def __init__(self, paths):
        self.paths = paths
        self.stop = threading.Event()
        self.thread = threading.Thread(target=self.run, daemon=True)

    def run(self):
        while not self.stop.wait(0.01):
            drop_cached_pages(self.paths)

    def __enter__(self):
        self.thread.start()
        return self

    def __exit__(self, *exc):
        self.stop.set()
        self.thread.join()


def timed_check(command):
    """Seconds, peak resident KiB and output of one check."""
    start = time.monotonic()
    child = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    out = child.stdout.read()
    _, status, usage = os.wait4(child.pid, 0)
    seconds = time.monotonic() - start
    if not os.WIFEXITED(status) or os.WEXITSTATUS(status) not in (0, 1):
        sys.exit("check failed: %s (status %d)" % (" ".join(command), status))
    return seconds, usage.ru_maxrss, out


def spread(values):
    return "%.2f / %.2f / %.2f" % (min(values), statistics.median(values), max(values))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("xbtool")
    parser.add_argument("dir")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--limit", type=int, default=160, help="MiB")
    parser.add_argument("--no-evicted", action="store_true")
    args = parser.parse_args()

    files = [os.path.join(args.dir, "RECIPES.DBF")] + [os.path.join(args.dir, name) for name in INDEXES]
    check = [os.path.abspath(args.xbtool), "check"] + files
    scope = systemd_scope(args.limit)
    if scope is not None:
        limited = scope + check
        how = "a cgroup of %d MiB (systemd-run --scope -p MemoryMax=%dM)" % (args.limit, args.limit)
    else:
        limited = ["prlimit", "--as=%d" % (args.limit * 1024 * 1024)] + check
        how = ("an address space of %d MiB (prlimit --as; no cgroup to be had here: systemd-run cannot run, "
               "so the page cache is not bounded)" % args.limit)
    ways = {"unlimited": (check, False), "limited": (limited, False)}
    if not args.no_evicted:
        ways["evicted"] = (check, True)

    size = sum(os.path.getsize(f) for f in files)
    print("xbtool check of %s: %d files, %.0f MiB" % (args.dir, len(files), size / 2**20))
    print("limited: %s" % how)
    timed_check(check)  # the files into the page cache, as the unlimited runs find them
    seconds = {way: [] for way in ways}
    memory = {way: [] for way in ways}
    outputs = set()
    names = list(ways)
    for run in range(args.runs):
        order = names if run % 2 == 0 else list(reversed(names))
        for way in order:
            command, evicted = ways[way]
            if evicted:
                with Evicting(files):
                    result = timed_check(command)
                timed_check(check)  # back into the page cache for the others
            else:
                result = timed_check(command)
            seconds[way].append(result[0])
            memory[way].append(result[1] / 1024)
            outputs.add(result[2])
    base = statistics.median(seconds["unlimited"])
    print("%-10s %-22s %-22s %s" % ("way", "seconds min/med/max", "peak MiB min/med/max", "median / unlimited"))
    for way in names:
        print("%-10s %-22s %-22s %.2f" % (way, spread(seconds[way]), spread(memory[way]),
                                         statistics.median(seconds[way]) / base))
    print("same findings in every run: %s (%s)" % ("yes" if len(outputs) == 1 else "NO",
                                                     next(iter(outputs)).decode().strip()[:60] if len(outputs) == 1 else ""))
    print("goal: limited at most 2 x unlimited: %s" % ("met" if statistics.median(seconds["limited"]) <= 2 * base
                                                        else "NOT met"))


if __name__ == "__main__":
    main()

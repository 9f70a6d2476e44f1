"""Start of the grocery-list program to its first full paint, on a pseudo-
terminal: the time from just before the program is started (fork and exec
included) until the terminal has received the whole first screen (the frame,
the top menu and its key legend, the opening notice gone), and the bytes the
program had read by then (rchar of /proc/PID/io: every read and pread, the
terminal description and the table's files included).

    shop_start.py SHOP TABLE_DIR [--runs N] [--label TEXT]

TABLE_DIR holds RECIPES.DBF with its six indexes and the help pair; each run
writes its list into a fresh directory of its own, and the program is killed
once its first screen is there.
"""
import argparse
import os
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
from pty_screen import Screen  # noqa: E402
import pyte  # noqa: E402


def first_paint_done(screen):
    rows = screen.display
    return ("Making A Shopping List" in rows[0] and "MAKELIST" in rows[12] and rows[23].rstrip().endswith("SELECT")
            and "Opening Files" not in rows[22] and "└" in rows[22])


def bytes_read(pid):
    with open(f"/proc/{pid}/io") as f:
        for line in f:
            if line.startswith("rchar:"):
                return int(line.split()[1])
    return -1


def one_run(shop, table_dir):
    master, slave = os.openpty()
    import fcntl, struct, termios
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    screen = Screen(80, 25)
    stream = pyte.ByteStream(screen)
    list_dir = tempfile.mkdtemp(prefix="shop-bench-list-")
    env = dict(os.environ, TERM="xterm-256color", LANG="C.UTF-8", LC_ALL="C.UTF-8")
    env.pop("SUITE_TERMLOG", None)
    started = time.perf_counter()
    child = subprocess.Popen([shop, os.path.join(list_dir, "bench.lst")], cwd=table_dir, stdin=slave, stdout=slave,
                             stderr=slave, env=env, start_new_session=True)
    try:
        deadline = started + 30
        while True:
            ready, _, _ = select.select([master], [], [], 1)
            if ready:
                data = os.read(master, 65536)
                arrived = time.perf_counter()
                stream.feed(data)
                if first_paint_done(screen):
                    return arrived - started, bytes_read(child.pid)
            if time.perf_counter() > deadline or child.poll() is not None:
                raise RuntimeError("no first screen:\n" + "\n".join(screen.display))
    finally:
        if child.poll() is None:
            os.killpg(child.pid, signal.SIGKILL)
        child.wait()
        os.close(master)
        os.close(slave)
        shutil.rmtree(list_dir, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("shop")
    parser.add_argument("table_dir")
    parser.add_argument("--runs", type=int, default=21)
    parser.add_argument("--label", default="")
    args = parser.parse_args()
    args.shop = os.path.abspath(args.shop)
    one_run(args.shop, args.table_dir)  # the files and the program in the page cache, as on a second start
    times, reads = [], []
    for _ in range(args.runs):
        seconds, read = one_run(args.shop, args.table_dir)
        times.append(seconds * 1000)
        reads.append(read)
    size = sum(os.path.getsize(os.path.join(args.table_dir, name)) for name in os.listdir(args.table_dir)
               if name.upper().startswith("RECIPES"))
    print(f"{args.label}: table files {size / 1e6:.1f} MB; start to first full paint over {args.runs} runs: "
          f"min {min(times):.1f} ms, median {statistics.median(times):.1f} ms, max {max(times):.1f} ms; "
          f"bytes read by then: {min(reads)}-{max(reads)}")


if __name__ == "__main__":
    main()

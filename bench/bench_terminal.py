"""Terminal bytes of scripted screens, against the least bytes possible.

Runs the terminal_bench program on a pseudo-terminal of 80x25 for each
terminal type, reads every byte it sends, plays the bytes into a terminal
emulator (pyte) to check that each screen looks as the program says, and
compares the bytes of each screen with the least number term_bound.py finds
for the same change from the same cursor and rendition.

    bench_terminal.py PROGRAM [TERM ...]    (default: xterm-256color screen-256color)

Exit code 1 when a screen does not look as it must or the program fails.
"""
import json
import os
import select
import struct
import subprocess
import sys
import termios
import fcntl

import pyte
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "tests"))
import term_bound  # noqa: E402
from cell_terminal import CellTerminal  # noqa: E402
from pty_screen import Screen, colour_name  # noqa: E402

ROWS, COLS = 25, 80
GOAL = 1.25


def as_pyte(cell):
    """What the emulator records for a cell (it keeps no blink)."""
    glyph, fg, bg, flags = cell
    blank = glyph == " " and not set(flags) & set("UR")
    bold = "B" in flags
    fg_name, bg_name = colour_name(fg), colour_name(bg)
    if blank:
        return (" ", bg_name)
    return (glyph, fg_name, bg_name, bold, "U" in flags, "R" in flags)


def seen_by_pyte(char):
    if char.data == " " and not char.underscore and not char.reverse:
        return (" ", char.bg)
    return (char.data, char.fg, char.bg, char.bold, char.underscore, char.reverse)


def mismatches(screen, picture):
    found = []
    for row in range(ROWS):
        line = screen.buffer[row]
        for col in range(COLS):
            want = as_pyte(picture[row * COLS + col])
            got = seen_by_pyte(line[col])
            if want != got:
                found.append(f"row {row} col {col}: want {want}, got {got}")
    return found


def spawn(program, term):
    master, slave = os.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLS, 0, 0))
    control_r, control_w = os.pipe()
    answer_r, answer_w = os.pipe()
    env = dict(os.environ, TERM=term, LANG="C.UTF-8", LC_ALL="C.UTF-8")
    env.pop("NO_COLOR", None)
    env.pop("SUITE_TERMLOG", None)
    child = subprocess.Popen([program, str(control_w), str(answer_r)], stdin=slave, stdout=slave,
                             stderr=subprocess.PIPE, env=env, pass_fds=(control_w, answer_r),
                             start_new_session=True)
    os.close(slave)
    os.close(control_w)
    os.close(answer_r)
    return child, master, os.fdopen(control_r, "r"), answer_w


def read_until(master, received, total):
    while len(received) < total:
        ready, _, _ = select.select([master], [], [], 10)
        if not ready:
            raise RuntimeError(f"the terminal got {len(received)} bytes, the program sent {total}")
        received.extend(os.read(master, 65536))


def run(program, term):
    caps = term_bound.Caps(subprocess.run(["infocmp", "-1", "-x", term], check=True,
                                          capture_output=True, text=True).stdout)
    child, master, control, answer = spawn(program, term)
    screen = Screen(COLS, ROWS)
    stream = pyte.ByteStream(screen)
    tracker = CellTerminal(ROWS, COLS)   # for the rendition the terminal is in
    received = bytearray()
    fed = 0
    previous_picture = None
    start = None
    results, failures = [], []

    def catch_up(total):
        nonlocal fed
        read_until(master, received, total)
        chunk = bytes(received[fed:total])
        stream.feed(chunk)
        tracker.feed(chunk)
        fed = total

    for line in control:
        word, name, total, *rest = line.split(" ", 5)
        catch_up(int(total))
        if word == "start":
            waiting = screen.cursor.x >= COLS
            cursor = (screen.cursor.y, COLS - 1 if waiting else screen.cursor.x, waiting)
            known = rest[0].strip() == "known"
            start = (int(total), cursor, tracker.rendition(), previous_picture if known else None)
        else:
            subpokes, differing, picture_text = int(rest[0]), int(rest[1]), rest[2]
            picture = [tuple(cell) for cell in json.loads(picture_text)]
            wrong = mismatches(screen, picture)
            if wrong:
                failures.append(f"{term} case {name}: the screen differs: " + "; ".join(wrong[:5]))
            before_total, cursor, rendition, before = start
            least, _ = term_bound.least_bytes(before, picture, cursor, rendition, caps)
            results.append((name, subpokes, differing, int(total) - before_total, least))
            previous_picture = picture
        os.write(answer, b"go\n")
    child.wait(timeout=30)
    error = child.stderr.read().decode(errors="replace")
    if child.returncode != 0:
        failures.append(f"{term}: the program ended with {child.returncode}: {error.strip()}")
    return results, failures


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    program = sys.argv[1]
    terms = sys.argv[2:] or ["xterm-256color", "screen-256color"]
    all_failures = []
    for term in terms:
        results, failures = run(program, term)
        all_failures += failures
        print(f"\nTERM={term}")
        print(f"{'case':10} {'SUBPOKE':>8} {'differ':>7} {'bytes':>7} {'least':>7} {'ratio':>6}")
        for name, subpokes, differing, sent, least in results:
            ratio = sent / least if least else float("inf")
            marks = []
            if subpokes != differing:
                marks.append("SUBPOKE calls are not the differing cells")
            if ratio > GOAL:
                marks.append(f"over {GOAL}")
            print(f"{name:10} {subpokes:8} {differing:7} {sent:7} {least:7} {ratio:6.2f}  {', '.join(marks)}")
    for failure in all_failures:
        print("FAIL:", failure)
    return 1 if all_failures else 0


if __name__ == "__main__":
    sys.exit(main())

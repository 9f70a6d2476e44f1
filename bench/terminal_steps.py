"""Terminal bytes of every step of the five programs, against the least any
program could send for the same change.

Each program walks its steps (tests/step_walks.py) on a pseudo-terminal of
25x80 under each terminal type; the bytes of each step are played into a
terminal emulator (tests/cell_terminal.py) and weighed against the least
bytes that turn the screen before the step into the screen after it
(term_bound.py, over the terminal's terminfo entry), plus what the step
must also do that the bound leaves out:
  - the cursor, where the terminal shows it at the end: the shortest move
    from where the bound's own bytes leave it to where the program left it;
  - the terminal's modes (cursor visibility and shape, keypad), where they
    differ after the step: the shortest of the terminal's own strings for
    them (civis, cnorm, cvvis, smkx, rmkx) that makes the change.
A screen the step passes through on its way (shop's and recipes' "Opening
Files" window) is weighed as a screen of its own.

    terminal_steps.py BUILD_DIRECTORY [--term TERM]... [--program NAME]...
                      [--record FILE] [--goal RATIO]

Prints each step's bytes, least and ratio per terminal; --record writes the
bytes of every step to FILE for the test that holds them
(tests/test_terminal_steps.py). Exit code 1 when a step is over the goal
(1.05 unless given) or a screen is not as the walk expects.
"""
import argparse
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "tests"))
import term_bound  # noqa: E402
from cell_terminal import CellTerminal  # noqa: E402
from program_steps import TERMS, capabilities  # noqa: E402
import step_walks  # noqa: E402
from suite_programs import Suite  # noqa: E402

MODE_CAPS = ("civis", "cnorm", "cvvis", "smkx", "rmkx")


def terminfo_strings(term):
    """The mode strings of a terminal type, as it would be sent (no padding)."""
    found = {}
    for cap in MODE_CAPS:
        done = subprocess.run(["tput", "-T", term, cap], capture_output=True)
        if done.returncode == 0 and done.stdout:
            found[cap] = done.stdout
    return found


def least_for_modes(before, after, strings, bce):
    """The fewest bytes of the mode strings that turn the modes `before`
    into `after` (every mode `after` has set as it is there)."""
    wanted = {k: v for k, v in after.items()}
    if all(before.get(k) == v for k, v in wanted.items()):
        return 0
    best = None
    values = list(strings.values())
    ways = [[a] for a in values] + [[a, b] for a in values for b in values if a != b] + \
        [[a, b, c] for a in values for b in values for c in values if len({a, b, c}) == 3]
    for way in ways:
        trial = CellTerminal(1, 80, bce)
        trial.modes = dict(before)
        trial.feed(b"".join(way))
        if all(trial.modes.get(k) == v for k, v in wanted.items()):
            cost = sum(len(w) for w in way)
            best = cost if best is None or cost < best else best
    return best if best is not None else 0


def least_for_screen(screen, caps, strings, bce):
    """The least bytes of one screen of a step, as the module docstring says."""
    cells, plan = term_bound.least_bytes(screen.before, screen.after, screen.cursor, screen.rendition, caps)
    least = cells
    if screen.modes_after.get("?25", True):
        start = screen.before if screen.before is not None else [(" ", -1, -1, "")] * len(screen.after)
        played = CellTerminal.showing(start, screen.cursor, screen.rendition, bce)
        played.feed("".join(step for _, step in plan).encode())
        row, col, waiting = played.cursor()
        want_row, want_col, want_waiting = screen.cursor_after
        if (row, col, waiting) != (want_row, want_col, want_waiting) and not want_waiting:
            least += len(term_bound.Motion(caps, 80).move(row, col, waiting, want_row, want_col))
    least += least_for_modes(screen.modes_before, screen.modes_after, strings, bce)
    return least


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build")
    parser.add_argument("--term", action="append", dest="terms")
    parser.add_argument("--program", action="append", dest="programs")
    parser.add_argument("--record")
    parser.add_argument("--goal", type=float, default=1.05)
    args = parser.parse_args()
    suite = Suite(args.build, os.path.join(HERE, ".."))
    terms = args.terms or list(TERMS)
    programs = args.programs or list(step_walks.WALKS)
    over, recorded = [], []
    with tempfile.TemporaryDirectory() as top:
        for term in terms:
            caps = term_bound.Caps(subprocess.run(["infocmp", "-1", "-x", term], check=True, capture_output=True,
                                                  text=True).stdout)
            strings = terminfo_strings(term)
            bce = "bce" in capabilities(term)
            print(f"\nTERM={term}")
            print(f"{'program':9} {'step':42} {'bytes':>6} {'least':>6} {'ratio':>6}")
            for program in programs:
                folder = os.path.join(top, f"{term}-{program}")
                step_walks.prepare(suite, folder)
                for step in step_walks.walk(suite, program, term, folder):
                    least = sum(least_for_screen(s, caps, strings, bce) for s in step.screens)
                    ratio = step.sent / least if least else (1.0 if step.sent == 0 else float("inf"))
                    parts = ""
                    if len(step.screens) > 1:
                        parts = "  (" + " + ".join(
                            f"{len(s.data)}/{least_for_screen(s, caps, strings, bce)}"
                            for s in step.screens) + ")"
                    mark = "  over" if ratio > args.goal else ""
                    print(f"{program:9} {step.name:42} {step.sent:6} {least:6} {ratio:6.2f}{mark}{parts}")
                    if ratio > args.goal:
                        over.append(f"{term} {program}: {step.name} {ratio:.2f}")
                    recorded.append(f"{term}\t{program}\t{step.name}\t{step.sent}")
    if args.record:
        with open(args.record, "w") as f:
            f.write("# terminal\tprogram\tstep\tbytes (bench/terminal_steps.py --record)\n")
            f.write("\n".join(recorded) + "\n")
    print(f"\n{len(over)} steps over {args.goal}" + ("".join("\n  " + o for o in over)))
    return 1 if over else 0


if __name__ == "__main__":
    sys.exit(main())

"""The bytes each step of the five programs sends the terminal, held to the
figures recorded in terminal_steps.figures: a step that sends more bytes
than recorded fails (a count of bytes, not a timing). The steps are those
of the terminal-bytes benchmark (step_walks.py), under one terminal type.

    test_terminal_steps.py BUILD_DIRECTORY SOURCE_DIRECTORY TERM

After a change that sends fewer bytes, or a walk with other steps, record
the figures again with bench/terminal_steps.py BUILD --record
tests/terminal_steps.figures (scripts/bench-terminal-steps.sh --record).
"""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import step_walks  # noqa: E402
from suite_programs import Suite  # noqa: E402

BUILD = SOURCE = TERM = None
FIGURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "terminal_steps.figures")


def recorded(term):
    """{(program, step): bytes} of the figures file for `term`."""
    figures = {}
    with open(FIGURES) as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            kind, program, step, sent = line.rstrip("\n").split("\t")
            if kind == term:
                figures[(program, step)] = int(sent)
    return figures


class TerminalStepsTest(unittest.TestCase):
    def test_no_step_sends_more_bytes_than_recorded(self):
        figures = recorded(TERM)
        self.assertTrue(figures, f"no figures recorded for {TERM}")
        suite = Suite(BUILD, SOURCE)
        grown, fell, unknown = [], [], []
        with tempfile.TemporaryDirectory() as top:
            for program in step_walks.WALKS:
                folder = os.path.join(top, program)
                step_walks.prepare(suite, folder)
                for step in step_walks.walk(suite, program, TERM, folder, cut_through=False):
                    figure = figures.get((program, step.name))
                    if figure is None:
                        unknown.append(f"{program}: {step.name}")
                    elif step.sent > figure:
                        grown.append(f"{program}: {step.name}: {step.sent} bytes, recorded {figure}")
                    elif step.sent < figure:
                        fell.append(f"{program}: {step.name}: {step.sent} bytes, recorded {figure}")
        if fell:
            print(f"{TERM}: fewer bytes than recorded (record them again):\n  " + "\n  ".join(fell))
        self.assertEqual(unknown, [], "steps without a recorded figure: record the figures again")
        self.assertEqual(grown, [], f"{TERM}: steps that send more bytes than recorded")


if __name__ == "__main__":
    TERM = sys.argv.pop(3)
    SOURCE = os.path.abspath(sys.argv.pop(2))
    BUILD = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)

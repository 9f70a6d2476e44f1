"""Every program of the suite in a terminal that changes under it: ended by
SIGTERM or SIGHUP while it has its files open, its terminal window closed,
resized, made too small and large again, or too small from the start. Each
ending leaves the terminal in order (modes, cursor, rendition, line
drawing, keypad, alternate screen) and no file of the data directory
damaged (the recipe table checked by xbtool, the help pairs by helpdump,
the grocery list whole, no work file left).

    test_program_endings.py BUILD_DIRECTORY SOURCE_DIRECTORY
"""
import os
import signal
import sys
import tempfile
import unittest
from dataclasses import dataclass, field

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from suite_programs import ENTER, ESC, F1, Suite, editor_ready, menu_ready, report_ready, shop_ready  # noqa: E402

SUITE = None


@dataclass
class Program:
    """A program, how it is started, how its first screen is known, and the
    keys that bring it to a place where it holds its files open (each step:
    keys, a condition on the session, what is waited for)."""
    name: str
    argv: list
    ready: object
    busy: list = field(default_factory=list)
    # A key on the first screen, and how its answer shows.
    still_alive: tuple = None


def tagsheet_ready(s):
    return "Do a DIRectory? (Y/N):" in s.row(4)


PROGRAMS = [
    # The menu with its help window open: the help pair is open meanwhile.
    Program("pantrix", ["pantrix"], menu_ready,
            busy=[(F1, lambda s: s.shows("THE MAIN MENU"), "the help window")],
            still_alive=(b"\x1b[B", lambda s: "║Grocery list creation" in s.row(5))),
    # Picking ingredient lines: the table is open, the new list half written.
    Program("shop", ["shop"], shop_ready,
            busy=[(b"m", lambda s: s.shows("Key Selection"), "the key list"),
                  (b"a", lambda s: s.shows("Type of Key Match"), "the match list"),
                  (b"p", lambda s: "SEARCH" in s.row(23), "the search field"),
                  (b"Ban" + ENTER, lambda s: "Banana Bread" in s.row(2) and "CHANGE" in s.row(23),
                   "the recipe and the number prompt")],
            still_alive=(b"i", lambda s: s.shows("Key Selection"))),
    # A report on the screen at its first pause: the table is open.
    Program("dishbook", ["dishbook"], report_ready,
            busy=[(b"p", lambda s: s.shows("│ Output │"), "the destination window"),
                  (b"s", lambda s: s.shows("CR More  Esc Exit"), "the first page of the report")],
            still_alive=(b"\x1b[B", lambda s: s.shows("CHECK PAPER ALIGNMENT"))),
    # A recipe found and shown in the form to be edited: the table is open.
    Program("recipes", ["recipes"], editor_ready,
            busy=[(b"e", lambda s: s.shows("Key Selection"), "the key list"),
                  (b"a", lambda s: s.shows("Type of Key Match"), "the match list"),
                  (b"p", lambda s: "EDIT" in s.row(23) and "Instructions" in s.row(12), "the search form"),
                  (b"Ban" + ENTER, lambda s: "Banana Bread" in s.row(2) and "F10 Store" in s.row(23),
                   "the recipe in the form")],
            still_alive=(b"\x1b[C", lambda s: "Add──EDIT──Review" in s.row(22))),
    # The menu of the directory printout.
    Program("tagsheet", ["tagsheet"], tagsheet_ready,
            still_alive=(b"N", lambda s: s.row(4)[44] == "N")),
]


class EndingsTest(unittest.TestCase):
    def start(self, program, folder, **terminal):
        session = SUITE.start(program.argv, folder, **terminal)
        self.addCleanup(session.close)
        return session

    def bring_to_work(self, program, session):
        session.wait_for(lambda: program.ready(session), f"{program.name}'s first screen", timeout=30)
        for keys, condition, what in program.busy:
            session.press(keys, lambda: condition(session), what)

    def test_an_ending_signal_hands_the_terminal_back_and_damages_no_file(self):
        for program in PROGRAMS:
            for ending in (signal.SIGTERM, signal.SIGHUP):
                with self.subTest(program=program.name, signal=ending.name), tempfile.TemporaryDirectory() as top:
                    folder = SUITE.prepare(os.path.join(top, "data"))
                    session = self.start(program, folder)
                    self.bring_to_work(program, session)
                    session.child.send_signal(ending)
                    self.assertEqual(session.finish(), -ending)
                    self.assertEqual(session.disorder(), [])
                    self.assertEqual(SUITE.damage(folder), [])

    def test_a_closed_terminal_window_ends_the_program_and_damages_no_file(self):
        for program in PROGRAMS:
            with self.subTest(program=program.name), tempfile.TemporaryDirectory() as top:
                folder = SUITE.prepare(os.path.join(top, "data"))
                session = self.start(program, folder)
                self.bring_to_work(program, session)
                session.hang_up()
                self.assertNotEqual(session.ended(timeout=10), 0)
                self.assertEqual(SUITE.damage(folder), [])

    def test_a_resized_window_is_repainted_and_a_too_small_one_told(self):
        for program in PROGRAMS:
            with self.subTest(program=program.name), tempfile.TemporaryDirectory() as top:
                folder = SUITE.prepare(os.path.join(top, "data"))
                session = self.start(program, folder)
                session.wait_for(lambda: program.ready(session), f"{program.name}'s first screen", timeout=30)
                session.settle()
                picture = list(session.screen.display)

                # Larger: the picture stays at the top left, the rest is blank.
                session.resize_window(30, 100)
                session.wait_for(lambda: [row[:80] for row in session.screen.display[:25]] == picture,
                                 "the picture in the larger window")
                self.assertTrue(all(row.strip() == "" for row in session.screen.display[25:]))
                # Too small: a notice, then the whole picture again once large enough.
                session.resize_window(20, 60)
                session.wait_for(lambda: session.shows("at least 80 columns"), "the size notice")
                self.assertIn("60 by 20", "".join(session.screen.display))
                session.resize_window(25, 80)
                session.wait_for(lambda: list(session.screen.display) == picture, "the picture again")
                keys, alive = program.still_alive
                session.press(keys, lambda: alive(session), "the program answering a key")
                session.child.send_signal(signal.SIGTERM)
                self.assertEqual(session.finish(), -signal.SIGTERM)
                self.assertEqual(session.disorder(), [])

    def test_a_program_started_too_small_waits_for_a_large_enough_window(self):
        for program in PROGRAMS:
            with self.subTest(program=program.name), tempfile.TemporaryDirectory() as top:
                folder = SUITE.prepare(os.path.join(top, "data"))
                session = self.start(program, folder, rows=24, cols=79)
                session.wait_for(lambda: session.shows("at least 80 columns"), "the size notice")
                session.resize_window(24, 80)
                session.wait_for(lambda: program.ready(session), f"{program.name}'s first screen")
                keys, alive = program.still_alive
                session.press(keys, lambda: alive(session), "the program answering a key")
                session.child.send_signal(signal.SIGTERM)
                self.assertEqual(session.finish(), -signal.SIGTERM)
                self.assertEqual(session.disorder(), [])
                self.assertEqual(SUITE.damage(folder), [])


if __name__ == "__main__":
    SUITE = Suite(sys.argv.pop(1), sys.argv.pop(1))
    unittest.main(verbosity=2)

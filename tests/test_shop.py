"""The grocery list on a real terminal, on the typical road from the menu:
pantrix, Grocery list creation, MakeList by name with a partial key, a line
picked, Enter, Esc, eXit, one note, X at the print offer, back in pantrix,
and Print, which sends exactly the list just written. The demo is started
the way the README's demo command starts it (scripts/start-demo.sh, after
the build), so its recipes and help texts are the shipped ones.

    test_shop.py PATH_OF_start-demo.sh BUILD_DIRECTORY
"""
import os
import re
import sys
import tempfile
import termios
import unittest


sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pty_screen import PtySession  # noqa: E402

START = None
BUILD = None

ESC, ENTER = b"\x1b", b"\r"


def read(path):
    with open(path, "rb") as f:
        return f.read()


class TypicalRoadTest(unittest.TestCase):
    def test_from_the_menu_to_a_printed_list(self):
        with tempfile.TemporaryDirectory() as folder:
            demo = os.path.join(folder, "demo")
            prn = os.path.join(folder, "printer.prn")
            suite = PtySession(["/bin/bash", START, demo], env={"SUITE_BUILD": BUILD, "PRN": prn},
                               unset=("ED", "VISUAL", "EDITOR", "VORNEX"))
            self.addCleanup(suite.close)
            # Starting takes longest on a busy machine: the demo's table is loaded first.
            suite.wait_for(lambda: "SELECT" in suite.row(23) and "PANTRIX 1.0" in suite.row(0), "the menu", timeout=60)
            before = read(os.path.join(demo, "grocery.lst"))

            # Grocery list creation: its letter moves there, Enter starts shop.
            suite.press(b"g", lambda: "║Grocery list creation" in suite.row(5), "Grocery list highlighted")
            os.write(suite.master, ENTER)
            suite.wait_for(lambda: "Making A Shopping List" in suite.row(0) and "SELECT" in suite.row(23),
                           "shop's top menu", timeout=30)
            self.assertEqual(suite.row(1)[:17], "┌────No.─────Name")
            self.assertIn("MAKELIST──Inquire──eXit", suite.row(12))

            # MakeList by name, partial match: "Ban" finds Banana Bread.
            suite.press(b"m", lambda: suite.shows("Key Selection"), "the key list")
            suite.press(b"a", lambda: suite.shows("Type of Key Match"), "the match list")
            suite.press(b"p", lambda: "SEARCH" in suite.row(23), "the search field")
            suite.press(b"Ban" + ENTER, lambda: "Banana Bread" in suite.row(2) and "CHANGE" in suite.row(23),
                        "the recipe and the number prompt")
            self.assertIn("Bananas, 3 ripe", suite.row(4))
            self.assertIn("  101  ", suite.row(2))

            # Line 2 shown for a last change; Enter adds it, Esc adds line 3.
            suite.press(b"2" + ENTER, lambda: "Flour____" in suite.row(5), "line 2 for editing")
            suite.press(ENTER, lambda: "Sugar____" in suite.row(6) and "ADDED: Flour" in suite.row(17),
                        "line 3 for editing")
            suite.press(ESC, lambda: "SEARCH" in suite.row(23) and "ADDED: Sugar" in suite.row(17),
                        "the search again")

            # Esc, eXit: the notes on the console, then the print offer.
            suite.press(ESC, lambda: "SELECT" in suite.row(23), "the top menu")
            suite.press(b"x", lambda: "Now please enter any Notes" in suite.row(0), "the notes")
            self.assertEqual(suite.row(2)[:72], "---------1---------2---------3---------4---------5"
                                                "---------6---------7--")
            self.assertEqual(read(os.path.join(demo, "grocery.lst")), before, "the old list until the new is done")
            suite.press(b"Candles", lambda: suite.row(4).startswith("Candles"), "the note echoed")
            suite.press(ENTER, lambda: suite.row(4).startswith("  3:  Candles"), "the note numbered")
            suite.press(ENTER, lambda: "(X) to eXit:" in suite.row(12), "the print offer")
            os.write(suite.master, b"X" + ENTER)
            suite.wait_for(lambda: "PANTRIX 1.0" in suite.row(0) and "SELECT" in suite.row(23), "back in the menu",
                           timeout=30)
            self.assertFalse(os.path.exists(prn), "X printed nothing")

            listed = read(os.path.join(demo, "grocery.lst"))
            self.assertTrue(listed.startswith(b"\t*> \t\t\t Today's Grocery List \r\n\t*" + b"-" * 66 + b"\r\n\r\n"))
            self.assertIn(b"\r\n\t  1:  Flour\r\n\t  2:  Sugar\r\n\t  3:  Candles\r\n\r\n\t*" + b"-" * 66, listed)
            self.assertRegex(listed, re.compile(
                rb"\t\*> Filename: grocery\.lst {15}Created:  \d\d:\d\d:\d\d  \d\d/\d\d/1\d\d\r\n\r\n\r\n$"))

            # Print in the menu sends the same bytes.
            suite.press(b"p", lambda: "║Print - the grocery.lst file" in suite.row(7), "Print highlighted")
            os.write(suite.master, ENTER)
            suite.wait_for(lambda: os.path.exists(prn) and read(prn) == listed, "the printout")

            os.write(suite.master, ESC)
            self.assertEqual(suite.finish(), 0)
            self.assertEqual(termios.tcgetattr(suite.slave), suite.modes_before, "the terminal's modes are back")
            leftovers = [name for name in os.listdir(demo) if name.startswith(".")]
            self.assertEqual(leftovers, [])


if __name__ == "__main__":
    BUILD = os.path.abspath(sys.argv.pop(2))
    START = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)

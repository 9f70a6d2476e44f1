"""The report program on a real terminal, reached the way a user reaches it:
pantrix started by the demo start-up (scripts/start-demo.sh) in a demo
directory holding a recipe table of three recipes, "reporTs" chosen, the
report printed to Disk under a name, the file equal to the golden report
but for the date (today's, where the golden one has Jan-11-90), and eXit
back to pantrix.

    test_report.py START_DEMO BUILD_DIRECTORY XBTOOL FIXTURES GOLDEN
"""
import os
import subprocess
import sys
import tempfile
import termios
import time
import unittest


sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pty_screen import PtySession  # noqa: E402

START = BUILD = XBTOOL = FIXTURES = GOLDEN = None

ESC, ENTER = b"\x1b", b"\r"
PAGE_LINES = 66
GOLDEN_DATE = b"Jan-11-90"
DATE_COLUMNS = slice(9, 18)  # columns 10-18 of line 3 of each page

MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]


def report_date(moment):
    """Today's date as the report's heading writes it (MMM-DD-YY)."""
    t = time.localtime(moment)
    return f"{MONTHS[t.tm_mon - 1]}-{t.tm_mday:02d}-{t.tm_year % 100:02d}".encode()


def read(path):
    with open(path, "rb") as f:
        return f.read()


class ReportTest(unittest.TestCase):
    def start_menu(self, demo, prn):
        session = PtySession(["/bin/bash", START, demo], env={"SUITE_BUILD": BUILD, "PRN": prn},
                             unset=("ED", "VISUAL", "EDITOR", "VORNEX"))
        self.addCleanup(session.close)
        session.wait_for(lambda: "SELECT" in session.row(23) and "PANTRIX 1.0" in session.row(0), "the menu")
        return session

    def test_a_report_printed_to_disk_from_the_menu_and_back(self):
        with tempfile.TemporaryDirectory() as folder:
            demo = os.path.join(folder, "demo")
            os.makedirs(demo)
            subprocess.run([XBTOOL, "load", os.path.join(FIXTURES, "recipes.schema"),
                            os.path.join(FIXTURES, "three_recipes.tsv"), os.path.join(demo, "RECIPES.DBF")],
                           check=True, stdout=subprocess.DEVNULL)
            session = self.start_menu(demo, os.path.join(folder, "printer.prn"))
            self.assertFalse(os.path.exists(os.path.join(demo, "dishbook.hlp")), "put in by dishbook itself")

            # reporTs: its letter moves the highlight, Enter starts dishbook.
            title = session.screen.buffer[0][40]
            session.press(b"t", lambda: session.screen.buffer[9][30].bg == title.bg, "reporTs highlighted")
            session.press(ENTER, lambda: "PANTRIX Recipes" in session.row(0) and session.shows("PRINT THE REPORT"),
                          "the report program's menu")
            self.assertTrue(session.row(1).startswith("┌" + "─" * 78 + "┐"))
            for name in ("dishbook.hlp", "dishbook.ndx"):
                self.assertEqual(read(os.path.join(demo, name)), read(os.path.join(BUILD, "share", "pantrix", name)))

            # Print the report, to Disk, under the name "golden".
            session.press(b"p", lambda: session.shows("│ Output │"), "the destination window")
            session.press(b"d", lambda: session.shows("Output File Name (Defaults to OUT.TXT) :"), "the name window")
            before = time.time()
            report = os.path.join(demo, "GOLDEN.TXT")
            os.write(session.master, b"golden" + ENTER)
            session.wait_for(lambda: os.path.exists(report) and not session.shows("Output File Name") and
                             "SELECT" in session.row(23), "the menu after the report")
            after = time.time()

            printed, golden = read(report), read(GOLDEN)
            self.assertEqual(len(printed.split(b"\r\n")), 3 * PAGE_LINES + 1, "three pages of 66 lines")
            dates = set()
            lines = printed.split(b"\r\n")
            for page in range(3):
                line = lines[page * PAGE_LINES + 2]
                dates.add(line[DATE_COLUMNS])
                lines[page * PAGE_LINES + 2] = line[:DATE_COLUMNS.start] + GOLDEN_DATE + line[DATE_COLUMNS.stop:]
            self.assertEqual(b"\r\n".join(lines), golden, "the golden report but for the date")
            self.assertEqual(len(dates), 1)
            self.assertIn(dates.pop(), {report_date(before), report_date(after)})

            # eXit: back in pantrix, found along PATH.
            session.press(b"x", lambda: "PANTRIX 1.0" in session.row(0) and "SELECT" in session.row(23),
                          "pantrix again")
            os.write(session.master, ESC)
            self.assertEqual(session.finish(), 0)
            self.assertEqual(termios.tcgetattr(session.slave), session.modes_before, "the terminal's modes are back")


if __name__ == "__main__":
    GOLDEN = os.path.abspath(sys.argv.pop(5))
    FIXTURES = os.path.abspath(sys.argv.pop(4))
    XBTOOL = os.path.abspath(sys.argv.pop(3))
    BUILD = os.path.abspath(sys.argv.pop(2))
    START = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)

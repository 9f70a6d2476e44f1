"""The report program on a real terminal, reached the way a user reaches it:
pantrix started by the demo start-up (scripts/start-demo.sh) in a demo
directory holding a recipe table of three recipes, "reporTs" chosen, and
the report printed to each destination: to Disk under a name and to the
Printer (a PRN file), each equal to the golden report but for the date
(today's, where the golden one has Jan-11-90) and telling the recipe it is
at on the message line meanwhile; and on the Screen, page by page to its
end-of-report prompt. eXit goes back to pantrix.

    test_report.py START_DEMO BUILD_DIRECTORY XBTOOL FIXTURES GOLDEN
"""
import os
import subprocess
import sys
import tempfile
import time
import unittest


sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pty_screen import PtySession  # noqa: E402

# The recipe table's fields and indexes: the schema shipped with the demo data.
RECIPES_SCHEMA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "demo", "recipes.schema")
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


def without_date(printed):
    """The report with the golden report's date in each heading; the dates it had."""
    lines = printed.split(b"\r\n")
    dates = set()
    for page in range(len(lines) // PAGE_LINES):
        line = lines[page * PAGE_LINES + 2]
        dates.add(line[DATE_COLUMNS])
        lines[page * PAGE_LINES + 2] = line[:DATE_COLUMNS.start] + GOLDEN_DATE + line[DATE_COLUMNS.stop:]
    return b"\r\n".join(lines), dates


def progress_line(target, recipe):
    """The message line of a print run to `target` at `recipe`."""
    return lambda screen: screen.display[23].startswith(f" Printing to {target} ... recipe {recipe}") and \
        screen.display[23].rstrip().endswith("Esc Stops")


class ReportTest(unittest.TestCase):
    def start_report(self, folder):
        """pantrix on the demo directory of the three recipes, then reporTs."""
        demo = os.path.join(folder, "demo")
        os.makedirs(demo)
        subprocess.run([XBTOOL, "load", RECIPES_SCHEMA,
                        os.path.join(FIXTURES, "three_recipes.tsv"), os.path.join(demo, "RECIPES.DBF")],
                       check=True, stdout=subprocess.DEVNULL)
        session = PtySession(["/bin/bash", START, demo], env={"SUITE_BUILD": BUILD,
                                                               "PRN": os.path.join(folder, "printer.prn")},
                             unset=("ED", "VISUAL", "EDITOR", "VORNEX"))
        self.addCleanup(session.close)
        session.wait_for(lambda: "SELECT" in session.row(23) and "PANTRIX 1.0" in session.row(0), "the menu",
                         timeout=30)
        self.assertFalse(os.path.exists(os.path.join(demo, "dishbook.hlp")), "put in by dishbook itself")

        # reporTs: its letter moves the highlight, Enter starts dishbook.
        title = session.screen.buffer[0][40]
        session.press(b"t", lambda: session.screen.buffer[9][30].bg == title.bg, "reporTs highlighted")
        session.press(ENTER, lambda: "PANTRIX Recipes" in session.row(0) and session.shows("PRINT THE REPORT") and
                      "SELECT" in session.row(23), "the report program's menu", timeout=30)
        self.assertTrue(session.row(1).startswith("┌" + "─" * 78 + "┐"))
        for name in ("dishbook.hlp", "dishbook.ndx"):
            self.assertEqual(read(os.path.join(demo, name)), read(os.path.join(BUILD, "share", "pantrix", name)))
        return session, demo

    def back_to_pantrix(self, session):
        """eXit: back in pantrix, found along PATH; Esc ends it."""
        session.press(b"x", lambda: "PANTRIX 1.0" in session.row(0) and "SELECT" in session.row(23),
                      "pantrix again", timeout=30)
        os.write(session.master, ESC)
        self.assertEqual(session.finish(), 0)
        self.assertEqual(session.disorder(), [])

    def assert_golden_but_for_the_date(self, printed, before, after):
        self.assertEqual(len(printed.split(b"\r\n")), 3 * PAGE_LINES + 1, "three pages of 66 lines")
        report, dates = without_date(printed)
        self.assertEqual(report, read(GOLDEN), "the golden report but for the date")
        self.assertEqual(len(dates), 1)
        self.assertIn(dates.pop(), {report_date(before), report_date(after)})

    def test_a_report_printed_to_disk_and_to_the_printer(self):
        with tempfile.TemporaryDirectory() as folder:
            session, demo = self.start_report(folder)
            legend = session.row(23)

            # Print the report, to Disk, under the name "golden".
            session.press(b"p", lambda: session.shows("│ Output │"), "the destination window")
            session.press(b"d", lambda: session.shows("Output File Name (Defaults to OUT.TXT) :"), "the name window")
            before = time.time()
            report = os.path.join(demo, "GOLDEN.TXT")
            start = len(session.received)
            os.write(session.master, b"golden" + ENTER)
            session.wait_for(lambda: os.path.exists(report) and not session.shows("Output File Name") and
                             session.row(23) == legend, "the menu after the report")
            self.assert_golden_but_for_the_date(read(report), before, time.time())
            self.assertTrue(session.ever_showed(progress_line("GOLDEN.TXT", "7 Pancakes"), since=start),
                            "the first recipe on the message line")

            # To the Printer: the PRN file receives the same report.
            prn = os.path.join(folder, "printer.prn")
            session.press(b"p", lambda: session.shows("│ Output │"), "the destination window")
            before = time.time()
            start = len(session.received)
            os.write(session.master, b"p")
            session.wait_for(lambda: os.path.exists(prn) and not session.shows("│ Output │") and
                             session.row(23) == legend, "the menu after the report")
            self.assert_golden_but_for_the_date(read(prn), before, time.time())
            self.assertTrue(session.ever_showed(progress_line("PRN", "7 Pancakes"), since=start),
                            "the first recipe on the message line")
            self.back_to_pantrix(session)

    def test_a_report_on_the_screen_page_by_page(self):
        with tempfile.TemporaryDirectory() as folder:
            session, demo = self.start_report(folder)
            session.press(b"p", lambda: session.shows("│ Output │"), "the destination window")
            session.press(b"s", lambda: "CR More  Esc Exit" in session.row(23), "the first page")
            self.assertEqual(session.row(0)[33:48], "PANTRIX RECIPES", "the empty first line is left out")
            self.assertEqual(session.row(1)[68:76], "Page   1")
            self.assertEqual(session.row(6)[8:24], "    7   Pancakes")
            pages = [list(session.screen.display)]
            while "End of Report - hit CR" not in session.row(23):
                self.assertLess(len(pages), 12, "the report ends")
                before = pages[-1]
                session.press(ENTER, lambda: list(session.screen.display) != before and
                              ("CR More  Esc Exit" in session.row(23) or "End of Report - hit CR" in session.row(23)),
                              "the next page")
                self.assertFalse(session.shows("Printing to"), "no message line on the screen")
                pages.append(list(session.screen.display))
            names = [name for page in pages for row in page
                     for name in ("Pancakes", "Lentil Soup", "Apple Pie") if row[16:].startswith(name)]
            self.assertEqual(names, ["Pancakes", "Lentil Soup", "Apple Pie"], "one recipe a page, in number order")
            headings = [row[68:76] for page in pages for row in page if "PANTRIX RECIPES" in row[33:48]]
            self.assertEqual(len(headings), 3)
            session.press(ENTER, lambda: session.shows("PRINT THE REPORT") and "SELECT" in session.row(23),
                          "the report program's menu again")
            self.assertEqual(os.listdir(folder), ["demo"], "nothing printed")
            self.back_to_pantrix(session)


if __name__ == "__main__":
    GOLDEN = os.path.abspath(sys.argv.pop(5))
    FIXTURES = os.path.abspath(sys.argv.pop(4))
    XBTOOL = os.path.abspath(sys.argv.pop(3))
    BUILD = os.path.abspath(sys.argv.pop(2))
    START = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)

"""Every program that writes files, under a file size limit (ulimit -f) in a
real terminal (tmux, on a socket of its own): a write past the limit is a
failed write like any other, told with "File too large"; the program stays
up (an interactive one shows its menu again, a tool ends with exit status
1) and leaves no file aside (.NAME.pid-N.part, NAME.new) nor a part of one.

    test_file_size_limit.py BUILD_DIRECTORY SOURCE_DIRECTORY
"""
import os
import shlex
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from suite_programs import SAMPLE_LIST, TABLE, Suite, editor_ready, menu_ready, shop_ready  # noqa: E402
from test_tmux_road import Tmux  # noqa: E402

SUITE = None
TOO_LARGE = "File too large"


def left_aside(folder):
    """The files of `folder` that a write aside could leave."""
    return sorted(n for n in os.listdir(folder) if n.startswith(".") or n.endswith((".new", ".part", ".srt")))


@unittest.skipUnless(shutil.which("tmux"), "tmux is not installed")
class FileSizeLimitTest(unittest.TestCase):
    def setUp(self):
        scratch = tempfile.TemporaryDirectory()
        self.addCleanup(scratch.cleanup)
        self.folder = SUITE.prepare(os.path.join(scratch.name, "data"))
        for name in ("pantrix", "shop", "dishbook", "recipes"):
            for extension in (".hlp", ".ndx"):
                shutil.copy(os.path.join(SUITE.build, "share", "pantrix", name + extension), self.folder)
        self.before = {n: os.path.getsize(os.path.join(self.folder, n)) for n in os.listdir(self.folder)}

    def under_limit(self, kib, *argv):
        """argv run in the data directory with a file size limit of `kib`
        KiB in a tmux window; a tool's exit status is shown after it."""
        environment = {"VORNEX": SUITE.bin, "PATH": SUITE.bin + ":/usr/bin:/bin", "TERM": "screen",
                       "LANG": "C.UTF-8", "PRN": os.path.join(self.folder, "..", "printer.prn")}
        command = " ".join(shlex.quote(word) for word in argv)
        script = f"ulimit -f {kib}; cd {shlex.quote(self.folder)}; {command}; echo EXIT=$?; sleep 600"
        line = "env -i " + " ".join(f"{k}={shlex.quote(v)}" for k, v in environment.items())
        self.windows = getattr(self, "windows", 0) + 1
        tmux = Tmux(f"size-limit-{os.getpid()}-{self.windows}", line + " bash -c " + shlex.quote(script))
        self.addCleanup(tmux.close)
        return tmux

    def assert_nothing_left(self):
        self.assertEqual(left_aside(self.folder), [])
        for name in TABLE + ["grocery.lst"]:
            self.assertEqual(os.path.getsize(os.path.join(self.folder, name)), self.before[name], name)

    def test_the_report_to_disk(self):
        tmux = self.under_limit(4, "dishbook")
        tmux.wait_for(lambda: tmux.shows("PRINT THE REPORT") and "SELECT" in tmux.row(23), "the report program")
        tmux.press(["p"], lambda: tmux.shows("Output"), "the destination window")
        tmux.press(["d"], lambda: tmux.shows("Output File Name"), "the name window")
        tmux.press(["Enter"], lambda: TOO_LARGE in tmux.row(23), "the failure told")
        self.assertIn("cannot write OUT.TXT", tmux.row(23))
        tmux.press(["Enter"], lambda: tmux.shows("PRINT THE REPORT") and "SELECT" in tmux.row(23), "the menu again")
        self.assertFalse(os.path.exists(os.path.join(self.folder, "OUT.TXT")))
        self.assert_nothing_left()

    def test_the_grocery_list(self):
        tmux = self.under_limit(0, "shop")
        tmux.wait_for(lambda: shop_ready(tmux), "shop")
        tmux.press(["x"], lambda: tmux.shows("Tap Enter on a blank line"), "the notes")
        tmux.press(["Enter"], lambda: tmux.shows(TOO_LARGE), "the failure told as the list is finished")
        self.assertTrue(tmux.shows("could not be written"))
        tmux.press(["Enter"], lambda: menu_ready(tmux), "the menu program")
        with open(os.path.join(self.folder, "grocery.lst"), "rb") as f:
            self.assertEqual(f.read(), SAMPLE_LIST)
        self.assert_nothing_left()

    def test_the_export_from_the_recipe_editor(self):
        tmux = self.under_limit(4, "recipes")
        tmux.wait_for(lambda: editor_ready(tmux), "the editor")
        tmux.press(["p"], lambda: tmux.shows("Export To MealMaster"), "the export window")
        tmux.press(["C-u"], lambda: True, "the name cleared")
        tmux.keys("-l", "big.mmf")
        tmux.press(["Enter"], lambda: TOO_LARGE in tmux.row(23), "the failure told")
        tmux.press(["Enter"], lambda: "SELECT" in tmux.row(23) and not tmux.shows("Export To"), "the menu again")
        self.assertFalse(any(n.lower().startswith("big") for n in os.listdir(self.folder)))
        self.assert_nothing_left()

    def test_the_tools(self):
        schema = os.path.join(SUITE.source, "data", "demo", "recipes.schema")
        rows = os.path.join(SUITE.source, "data", "demo", "recipes.tsv")
        source = os.path.join(SUITE.source, "menu", "help", "pantrix.txt")
        for argv, told in (
                ([SUITE.program("recipes"), "--export", "big.mmf"], "recipes: cannot write big.mmf: File too large"),
                ([SUITE.program("recipes"), "--import", "--cut", os.path.join(SUITE.source, "data", "demo", "recipes.mmf")],
                 "recipes: Database Error 140, RECIPES, BULKADD: File too large"),
                ([SUITE.xbtool, "load", schema, rows, "OUT.DBF"], "xbtool: load: OUT.DBF: File too large"),
                ([SUITE.program("helpbuild"), source, "built"], "helpbuild: cannot write"),
                ([SUITE.program("tagsheet"), "-fbig.txt", os.path.join(SUITE.source, "platform")],
                 "tagsheet: cannot open"),
        ):
            with self.subTest(os.path.basename(argv[0])):
                tmux = self.under_limit(1, *argv)
                tmux.wait_for(lambda: tmux.shows("EXIT="), "the end")
                self.assertTrue(tmux.shows("EXIT=1"), "\n".join(tmux.rows()))
                self.assertTrue(tmux.shows(told) and tmux.shows(TOO_LARGE), "\n".join(tmux.rows()))
                made = [n for n in os.listdir(self.folder) if n.lower().startswith(("big", "out", "built"))]
                self.assertEqual(made, [])
                self.assert_nothing_left()
                tmux.close()

    def test_the_menu_program_starts_where_its_help_cannot_be_copied(self):
        for extension in (".hlp", ".ndx"):
            os.remove(os.path.join(self.folder, "pantrix" + extension))
        tmux = self.under_limit(0, "pantrix")
        tmux.wait_for(lambda: menu_ready(tmux), "the menu")
        tmux.press(["F1"], lambda: tmux.shows("THE MAIN MENU"), "help, from the shipped pair")
        self.assertFalse(os.path.exists(os.path.join(self.folder, "pantrix.hlp")))
        self.assert_nothing_left()


if __name__ == "__main__":
    SUITE = Suite(sys.argv[1], sys.argv[2])
    del sys.argv[1:]
    unittest.main(verbosity=2)

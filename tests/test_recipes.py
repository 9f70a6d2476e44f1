"""The recipe editor on a real terminal, reached the way a user reaches it:
the demo started as the README's demo command starts it (its first start
imports the demo recipes and shows the report of the one that does not
fit), pantrix, Recipes, a recipe added, back to pantrix, and Grocery list
creation finds the new recipe. Then a table the editor wrote from an
export is read by the report program, whose printout is the golden one.

    test_recipes.py START_DEMO BUILD_DIRECTORY FIXTURES GOLDEN
"""
import os
import re
import subprocess
import sys
import tempfile
import termios
import unittest


sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from demo_start import answer_the_demo_import  # noqa: E402
from pty_screen import PtySession  # noqa: E402

# The recipe table's fields and indexes: the schema shipped with the demo data.
RECIPES_SCHEMA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "demo", "recipes.schema")
START = BUILD = FIXTURES = GOLDEN = None

ESC, ENTER, F10 = b"\x1b", b"\r", b"\x1b[21~"
PAGE_LINES = 66
DATE_COLUMNS = slice(9, 18)  # columns 10-18 of line 3 of each page


def read(path):
    with open(path, "rb") as f:
        return f.read()


class RecipeEditorTest(unittest.TestCase):
    def start_demo(self, demo):
        session = PtySession(["/bin/bash", START, demo], env={"SUITE_BUILD": BUILD},
                             unset=("ED", "VISUAL", "EDITOR", "VORNEX", "PRN"))
        self.addCleanup(session.close)
        return session

    def wait_for_menu(self, session):
        session.wait_for(lambda: "PANTRIX 1.0" in session.row(0) and "SELECT" in session.row(23), "pantrix",
                         timeout=30)

    def test_a_recipe_added_from_the_menu_is_found_by_the_grocery_list(self):
        with tempfile.TemporaryDirectory() as folder:
            demo = os.path.join(folder, "demo")
            session = self.start_demo(demo)
            report = answer_the_demo_import(session)
            self.assertIsNotNone(report, "the first start asks about the recipe that does not fit")
            # The report's lines wrap at the screen's edge where the checkout's
            # path puts them: read it as one run of text.
            report = re.sub(r" +", " ", report.replace("\n", ""))
            self.assertIn("recipes.mmf: 47 recipes", report)
            self.assertIn('"Sunday Roast Chicken with', report)
            self.assertIn("title: 51 characters, 30 fit", report)
            self.assertIn("ingredient lines: 19, 15 fit", report)
            self.wait_for_menu(session)

            # Recipes: its letter moves the highlight, Enter starts the editor.
            session.press(b"r", lambda: "║Recipes - add, edit, review  ║" in session.row(3), "Recipes highlighted")
            session.press(ENTER, lambda: "Keeping The Recipe Box" in session.row(0) and "SELECT" in session.row(23),
                          "the recipe editor's top menu")
            self.assertIn("ADD──Edit──Review──Delete──Find──Import──exPort──eXit", session.row(22))
            for name in ("recipes.hlp", "recipes.ndx"):
                self.assertEqual(read(os.path.join(demo, name)), read(os.path.join(BUILD, "share", "pantrix", name)),
                                 "the editor puts in its shipped help pair")

            # Add: an empty number gets the next free one when the recipe is stored.
            session.press(b"a", lambda: "ADD" in session.row(23) and "F10 Store" in session.row(23), "the form")
            for field, shown in ((ENTER, lambda: True),
                                 (b"Zucchini Fritters" + ENTER, lambda: "Zucchini Fritters" in session.row(2)),
                                 (b"Side Dishes" + ENTER, lambda: "Side Dishes" in session.row(2)),
                                 (b"25" + ENTER, lambda: session.row(2).rstrip().endswith("25   │")),
                                 (b"Zucchini, 2 grated" + ENTER, lambda: "Zucchini, 2 grated" in session.row(4)),
                                 (b"Eggs, 2" + ENTER, lambda: "Eggs, 2" in session.row(5)),
                                 (b"\x1b[5~Grate and salt the zucchini." + ENTER,  # PgUp: instruction line 1
                                  lambda: "1 Grate and salt the zucchini." in session.row(13))):
                session.press(field, shown, "the field typed")
            session.press(F10, lambda: "Zucchini" not in session.row(2), "the form emptied for the next recipe")
            session.press(ESC, lambda: "SELECT" in session.row(23), "the top menu")
            session.press(b"x", lambda: "PANTRIX 1.0" in session.row(0), "pantrix again")
            self.wait_for_menu(session)

            # Grocery list creation: MakeList by name finds the new recipe.
            session.press(b"g", lambda: "║Grocery list creation" in session.row(5), "Grocery list highlighted")
            session.press(ENTER, lambda: "Making A Shopping List" in session.row(0) and "SELECT" in session.row(23),
                          "shop's top menu")
            session.press(b"m", lambda: session.shows("Key Selection"), "the key list")
            session.press(b"a", lambda: session.shows("Type of Key Match"), "the match list")
            session.press(b"p", lambda: "SEARCH" in session.row(23), "the search field")
            session.press(b"Zuc" + ENTER, lambda: "Zucchini Fritters" in session.row(2) and "CHANGE" in session.row(23),
                          "the new recipe")
            self.assertIn("Side Dishes", session.row(2))
            self.assertIn("  816  ", session.row(2), "the number after the demo's highest, 815")
            self.assertIn("Zucchini, 2 grated", session.row(4))

            # Back to pantrix without a line picked, and out.
            session.press(ESC, lambda: "SEARCH" in session.row(23), "the search again")
            session.press(ESC, lambda: "SELECT" in session.row(23), "shop's top menu again")
            session.press(b"x", lambda: "Now please enter any Notes" in session.row(0), "the notes")
            session.press(ENTER, lambda: "(X) to eXit:" in session.row(12), "the print offer")
            os.write(session.master, b"X" + ENTER)
            self.wait_for_menu(session)
            os.write(session.master, ESC)
            self.assertEqual(session.finish(), 0)
            self.assertEqual(termios.tcgetattr(session.slave), session.modes_before, "the terminal's modes are back")

    def test_the_report_of_a_table_the_editor_imported_from_an_export_is_the_golden_one(self):
        with tempfile.TemporaryDirectory() as folder:
            source, demo = os.path.join(folder, "source"), os.path.join(folder, "demo")
            os.makedirs(source)
            os.makedirs(demo)
            xbtool, recipes = os.path.join(BUILD, "bin", "xbtool"), os.path.join(BUILD, "bin", "recipes")
            subprocess.run([xbtool, "load", RECIPES_SCHEMA,
                            os.path.join(FIXTURES, "three_recipes.tsv"), "RECIPES.DBF"],
                           cwd=source, check=True, stdout=subprocess.DEVNULL)
            exported = subprocess.run([recipes, "--export", "three.mmf"], cwd=source, capture_output=True, text=True)
            self.assertEqual((exported.returncode, exported.stdout), (0, "3 recipes written to three.mmf\n"))
            imported = subprocess.run([recipes, "--import", os.path.join(source, "three.mmf")], cwd=demo,
                                      capture_output=True, text=True, stdin=subprocess.DEVNULL)
            self.assertEqual(imported.returncode, 0, imported.stderr)
            self.assertTrue(imported.stdout.endswith("3 recipes imported\n"), imported.stdout)
            tables = ["RECIPES.DBF"] + [f"RECIPES{k}.NTX" for k in range(1, 7)]
            check = subprocess.run([xbtool, "check", *tables], cwd=demo, capture_output=True, text=True)
            self.assertEqual(check.returncode, 0, check.stdout + check.stderr)

            session = self.start_demo(demo)
            self.assertIsNone(answer_the_demo_import(session), "a directory with a table keeps it")
            self.wait_for_menu(session)
            session.press(b"t", lambda: "║reporTs - display, printouts ║" in session.row(9), "reporTs highlighted")
            session.press(ENTER, lambda: "PANTRIX Recipes" in session.row(0) and session.shows("PRINT THE REPORT"),
                          "the report program's menu")
            session.press(b"p", lambda: session.shows("│ Output │"), "the destination window")
            session.press(b"d", lambda: session.shows("Output File Name (Defaults to OUT.TXT) :"), "the name window")
            report = os.path.join(demo, "THREE.TXT")
            os.write(session.master, b"three" + ENTER)
            session.wait_for(lambda: os.path.exists(report) and not session.shows("Output File Name") and
                             "SELECT" in session.row(23), "the menu after the report")
            lines, golden = read(report).split(b"\r\n"), read(GOLDEN).split(b"\r\n")
            self.assertEqual(len(lines), len(golden))
            for page in range(len(lines) // PAGE_LINES):
                at = page * PAGE_LINES + 2
                lines[at] = lines[at][:DATE_COLUMNS.start] + golden[at][DATE_COLUMNS] + lines[at][DATE_COLUMNS.stop:]
            self.assertEqual(b"\r\n".join(lines), b"\r\n".join(golden), "the golden report but for the date")
            session.press(b"x", lambda: "PANTRIX 1.0" in session.row(0), "pantrix again")
            self.wait_for_menu(session)
            os.write(session.master, ESC)
            self.assertEqual(session.finish(), 0)


if __name__ == "__main__":
    GOLDEN = os.path.abspath(sys.argv.pop(4))
    FIXTURES = os.path.abspath(sys.argv.pop(3))
    BUILD = os.path.abspath(sys.argv.pop(2))
    START = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)

"""The menu program on a real terminal, started the way the README's demo
command starts it (scripts/start-demo.sh, after the build): the title
screen, help on F1 from the shipped help pair, the grocery list printed to
a PRN file, the Editor choice running the editor the environment names,
a program that is not there yet, and Esc leaving the terminal in order.

    test_menu.py PATH_OF_start-demo.sh BUILD_DIRECTORY
"""
import os
import shutil
import sys
import tempfile
import termios
import unittest


sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from demo_start import answer_the_demo_import  # noqa: E402
from pty_screen import PtySession  # noqa: E402

START = None
BUILD = None

F1, ESC, ENTER = b"\x1bOP", b"\x1b", b"\r"

# The editor: notes its arguments, its directory and whether it got the
# terminal in its ordinary modes, and prints over the menu's screen.
EDITOR = """#!/bin/sh
echo "$@" > "$EDITOR_NOTES"
pwd >> "$EDITOR_NOTES"
if stty -a | grep -q -- -icanon; then echo raw >> "$EDITOR_NOTES"; else echo cooked >> "$EDITOR_NOTES"; fi
printf '\\033[2J\\033[HEDITOR WAS HERE\\n'
"""


class Menu(PtySession):
    """pantrix started by the demo start-up on a pseudo-terminal, played into a screen."""

    def __init__(self, demo, env, build=None, **terminal):
        super().__init__(["/bin/bash", START, demo], env=dict(env, SUITE_BUILD=build or BUILD),
                         unset=("ED", "VISUAL", "EDITOR", "VORNEX", "PRN"), **terminal)

    def end(self):
        """The exit code, once the program has ended; the terminal's output read to the end."""
        code = self.child.wait(timeout=10)
        self.settle()
        return code


def read(path):
    with open(path, "rb") as f:
        return f.read()


class MenuTest(unittest.TestCase):
    def start(self, demo, env=None, build=None, **terminal):
        menu = Menu(demo, env or {}, build=build, **terminal)
        self.addCleanup(menu.close)
        answer_the_demo_import(menu)
        menu.wait_for(lambda: "SELECT" in menu.row(23), "the menu", timeout=30)
        return menu

    def build_without_the_recipe_editor(self, folder):
        """A build directory with everything of the real one but the program
        recipes: the programs copied (a program looks for others beside
        itself), the rest linked."""
        build = os.path.join(folder, "build")
        os.makedirs(os.path.join(build, "bin"))
        for name in os.listdir(BUILD):
            if name != "bin":
                os.symlink(os.path.join(BUILD, name), os.path.join(build, name))
        for name in os.listdir(os.path.join(BUILD, "bin")):
            if name != "recipes":
                shutil.copy2(os.path.join(BUILD, "bin", name), os.path.join(build, "bin", name))
        return build

    def test_title_help_print_editor_and_esc(self):
        with tempfile.TemporaryDirectory() as folder:
            demo = os.path.join(folder, "demo")
            editor = os.path.join(folder, "editor.sh")
            with open(editor, "w") as f:
                f.write(EDITOR)
            os.chmod(editor, 0o755)
            notes = os.path.join(folder, "editor-notes.txt")
            prn = os.path.join(folder, "printer.prn")
            menu = self.start(demo, {"ED": editor + " -q", "EDITOR_NOTES": notes, "PRN": prn})

            # The title screen.
            self.assertEqual(menu.row(0), " " * 32 + "PANTRIX 1.0" + " " * 37)
            self.assertEqual(menu.row(2)[23:54], "╔" + "═" * 29 + "╗")
            self.assertEqual(menu.row(3)[23:54], "║Recipes - add, edit, review  ║")
            self.assertEqual(menu.row(4)[23:54], "║" + "─" * 29 + "║")
            self.assertEqual(menu.row(17)[23:54], "║Formfeed -  eject a page     ║")
            self.assertEqual(menu.row(18)[23:54], "╚" + "═" * 29 + "╝")
            self.assertEqual(menu.row(20)[15:61], '"Fine Recipes Deserve Fine Care and Attention"')
            self.assertTrue(menu.row(23).startswith(" F1 Help  Arrows Select  Enter Invoke  Esc Exit"))
            self.assertTrue(menu.row(23).rstrip().endswith("SELECT"))
            title = menu.screen.buffer[0][40]
            recipes, grocery = menu.screen.buffer[3][30], menu.screen.buffer[5][30]
            self.assertNotEqual(title.bg, "default", "the title line has its own background")
            self.assertEqual((recipes.fg, recipes.bg), (title.fg, title.bg), "Recipes highlighted as the title")
            self.assertNotEqual((grocery.fg, grocery.bg), (recipes.fg, recipes.bg))
            self.assertNotEqual(menu.screen.buffer[5][24].fg, grocery.fg, "the trigger G is bright")

            # Help on F1 from the shipped pair, over the menu.
            menu.press(F1, lambda: menu.shows("THE MAIN MENU"), "the help window")
            self.assertIn("PANTRIX 1.0", menu.row(0))
            menu.press(ESC, lambda: not menu.shows("THE MAIN MENU") and "SELECT" in menu.row(23),
                       "the menu after help")
            self.assertIn("║Grocery list creation        ║", menu.row(5))

            # Print: "p" moves to it, Enter prints the demo's list as it is.
            menu.press(b"p", lambda: menu.screen.buffer[7][30].bg == title.bg, "Print highlighted")
            self.assertFalse(os.path.exists(prn), "a trigger only moves the highlight")
            os.write(menu.master, ENTER)
            menu.wait_for(lambda: os.path.exists(prn) and read(prn) == read(os.path.join(demo, "grocery.lst")),
                          "the printout")
            self.assertIn(b"\t  3:  4 eggs\r\n", read(prn))

            # Editor: after an Enter, its letter runs it at once.
            before = len(menu.received)
            menu.press(b"e", lambda: os.path.exists(notes) and b"EDITOR WAS HERE" in menu.received[before:],
                       "the editor")
            menu.wait_for(lambda: "PANTRIX 1.0" in menu.row(0) and not menu.shows("EDITOR WAS HERE"),
                          "the menu repainted after the editor")
            with open(notes) as f:
                self.assertEqual(f.read().split("\n")[:3], ["-q", os.path.realpath(demo), "cooked"])
            self.assertIn("║Editor  - for lists & reports║", menu.row(11))

            os.write(menu.master, ESC)
            self.assertEqual(menu.end(), 0)
            self.assertEqual(termios.tcgetattr(menu.slave), menu.modes_before, "the terminal's modes are back")
            self.assertFalse(menu.shows("PANTRIX"), "the screen was reset")

    def test_a_missing_list_is_reported_and_a_program_not_built_yet_ends_the_menu(self):
        with tempfile.TemporaryDirectory() as folder:
            demo = os.path.join(folder, "demo")
            build = self.build_without_the_recipe_editor(folder)
            menu = self.start(demo, {"PRN": os.path.join(folder, "printer.prn")}, build=build)
            os.remove(os.path.join(demo, "grocery.lst"))
            before = len(menu.received)
            os.write(menu.master, b"p" + ENTER)
            menu.wait_for(lambda: "<- Create it first" in menu.row(7), "the console messages")
            self.assertEqual(menu.row(7)[23:72], "║ GROCERY.LST is NOT available║<- Create it first")
            self.assertIn(b"\a", bytes(menu.received[before:]), "the bell")
            menu.press(b"\x1b[B", lambda: "║Print - the grocery.lst file ║" in menu.row(7), "Print repainted")
            self.assertTrue(menu.row(7).rstrip().endswith("<- Create it first"), "beside the frame it stays")
            self.assertFalse(os.path.exists(os.path.join(folder, "printer.prn")))

            os.write(menu.master, b"r")
            # The message line shows the first 64 characters of a message.
            message = ("Can't execute " + os.path.join(build, "bin", "recipes"))[:64]
            menu.wait_for(lambda: menu.shows(message), "the message line")
            os.write(menu.master, ENTER)
            self.assertEqual(menu.end(), 0)
            self.assertEqual(termios.tcgetattr(menu.slave), menu.modes_before)

    def test_a_print_and_a_shell_that_cannot_be_reached_are_told(self):
        with tempfile.TemporaryDirectory() as folder:
            demo = os.path.join(folder, "demo")
            prn = os.path.join(folder, "missing", "printer.prn")
            menu = self.start(demo, {"PRN": prn, "COMSPEC": os.path.join(folder, "no-shell")})
            legend = menu.row(23)
            before = len(menu.received)
            os.write(menu.master, b"p" + ENTER)
            menu.wait_for(lambda: "PRN not ready:" in menu.row(23), "the message line")
            self.assertIn("printer.prn: No such file or directory", menu.row(23))
            self.assertTrue(menu.row(23).rstrip().endswith("CR to Continue"))
            # The bell comes after the message is on the screen.
            menu.wait_for(lambda: b"\a" in bytes(menu.received[before:]), "the bell")
            self.assertIn("║Print - the grocery.lst file ║", menu.row(7), "the menu stands")
            menu.press(ENTER, lambda: menu.row(23) == legend, "the key legend back")
            self.assertFalse(os.path.exists(os.path.dirname(prn)))

            os.write(menu.master, b"d")
            menu.wait_for(lambda: "Command not run:" in menu.row(23), "the Dos escape's message")
            self.assertIn("cannot find program", menu.row(23))
            self.assertIn("PANTRIX 1.0", menu.row(0), "the menu repainted under it")
            menu.press(ENTER, lambda: menu.row(23) == legend, "the key legend back")
            os.write(menu.master, ESC)
            self.assertEqual(menu.end(), 0)

    def test_a_vt100_in_the_c_locale_shows_the_menu_in_line_drawing(self):
        with tempfile.TemporaryDirectory() as folder:
            menu = self.start(os.path.join(folder, "demo"), {"LANG": "C", "LC_ALL": "C"}, term="vt100", utf8=False,
                              g1_line_drawing=False)
            menu.settle()
            self.assertEqual(menu.row(0), " " * 32 + "PANTRIX 1.0" + " " * 37)
            self.assertEqual(menu.row(2)[23:54], "┌" + "─" * 29 + "┐")
            self.assertEqual(menu.row(3)[23:54], "│Recipes - add, edit, review  │")
            self.assertEqual(menu.row(18)[23:54], "└" + "─" * 29 + "┘")
            self.assertFalse(menu.shows("$<"), "no padding written as text")
            menu.press(b"\x1b[B", lambda: menu.screen.buffer[5][30].reverse, "Grocery highlighted")
            self.assertFalse(menu.shows("$<"))
            os.write(menu.master, ESC)
            self.assertEqual(menu.end(), 0)
            self.assertNotIn(b"$<", bytes(menu.received))
            self.assertFalse(menu.screen.line_drawing_on(), "line drawing is off after the program")

    def test_a_second_start_keeps_the_users_files(self):
        with tempfile.TemporaryDirectory() as folder:
            demo = os.path.join(folder, "demo")
            menu = self.start(demo)
            os.write(menu.master, ESC)
            self.assertEqual(menu.end(), 0)
            for name in ("pantrix.hlp", "pantrix.ndx"):
                self.assertEqual(read(os.path.join(demo, name)), read(os.path.join(BUILD, "share", "pantrix", name)))
            self.assertFalse(os.path.exists(os.path.join(demo, "shop.hlp")), "each program puts in its own pair")
            self.assertTrue(read(os.path.join(demo, "grocery.lst")).endswith(b"\r\n\r\n\r\n"))
            tables = ["RECIPES.DBF"] + [f"RECIPES{k}.NTX" for k in range(1, 7)]
            self.assertTrue(all(os.path.getsize(os.path.join(demo, name)) > 0 for name in tables))
            os.remove(os.path.join(demo, "grocery.lst"))
            with open(os.path.join(demo, "GROCERY.LST"), "wb") as f:
                f.write(b"my own list\r\n")
            with open(os.path.join(demo, "pantrix.hlp"), "ab") as f:
                f.write(b"edited")
            os.rename(os.path.join(demo, "RECIPES.DBF"), os.path.join(demo, "recipes.dbf"))
            own_table = read(os.path.join(demo, "recipes.dbf"))
            menu = self.start(demo)
            os.write(menu.master, ESC)
            self.assertEqual(menu.end(), 0)
            self.assertEqual(sorted(os.listdir(demo)),
                             sorted(["GROCERY.LST", "pantrix.hlp", "pantrix.ndx", "recipes.dbf"] + tables[1:]))
            self.assertEqual(read(os.path.join(demo, "GROCERY.LST")), b"my own list\r\n")
            self.assertTrue(read(os.path.join(demo, "pantrix.hlp")).endswith(b"edited"))
            self.assertEqual(read(os.path.join(demo, "recipes.dbf")), own_table, "the user's table stays")


if __name__ == "__main__":
    BUILD = os.path.abspath(sys.argv.pop(2))
    START = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)

"""The grocery list on a real terminal, on the typical road from the menu
(typical_road.py). The demo is started the way the README's demo command
starts it (scripts/start-demo.sh, after the build), so its recipes and help
texts are the shipped ones.

    test_shop.py PATH_OF_start-demo.sh BUILD_DIRECTORY
"""
import os
import sys
import tempfile
import termios
import unittest


sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from demo_start import answer_the_demo_import  # noqa: E402
from pty_screen import PtySession  # noqa: E402
from typical_road import ESC, walk_typical_road  # noqa: E402

START = None
BUILD = None


class TypicalRoadTest(unittest.TestCase):
    def test_from_the_menu_to_a_printed_list(self):
        with tempfile.TemporaryDirectory() as folder:
            demo = os.path.join(folder, "demo")
            prn = os.path.join(folder, "printer.prn")
            suite = PtySession(["/bin/bash", START, demo], env={"SUITE_BUILD": BUILD, "PRN": prn},
                               unset=("ED", "VISUAL", "EDITOR", "VORNEX"))
            self.addCleanup(suite.close)
            # Starting takes longest on a busy machine: the demo's recipes are imported first.
            answer_the_demo_import(suite)
            suite.wait_for(lambda: "SELECT" in suite.row(23) and "PANTRIX 1.0" in suite.row(0), "the menu", timeout=60)

            walk_typical_road(self, suite, demo, prn)

            os.write(suite.master, ESC)
            self.assertEqual(suite.finish(), 0)
            self.assertEqual(termios.tcgetattr(suite.slave), suite.modes_before, "the terminal's modes are back")
            leftovers = [name for name in os.listdir(demo) if name.startswith(".")]
            self.assertEqual(leftovers, [])


if __name__ == "__main__":
    BUILD = os.path.abspath(sys.argv.pop(2))
    START = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)

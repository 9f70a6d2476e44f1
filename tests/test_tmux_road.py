"""The suite in tmux, a terminal emulator of its own (a server on its own
socket, so that parallel runs do not meet): the demo started as the README
says, the report program reached from the menu and a page of the report
shown on the screen, the window made too small and large again, back to the
menu and out. The terminal is then as it was: the modes the shell had, the
cursor shown, the keypad and the alternate screen off.

    test_tmux_road.py PATH_OF_start-demo.sh BUILD_DIRECTORY
"""
import os
import shlex
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from demo_start import QUESTION  # noqa: E402

START = BUILD = None


class Tmux:
    """A tmux server on the socket `name` with one window of rows x cols
    running `command` through the shell."""

    def __init__(self, name, command, rows=25, cols=80):
        self.base = ["tmux", "-L", name, "-f", "/dev/null"]
        self.run("new-session", "-d", "-x", str(cols), "-y", str(rows), command)

    def run(self, *arguments):
        return subprocess.run([*self.base, *arguments], check=True, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE).stdout.decode()

    def rows(self):
        return self.run("capture-pane", "-p").split("\n")

    def row(self, n):
        rows = self.rows()
        return rows[n] if n < len(rows) else ""

    def shows(self, text):
        return any(text in line for line in self.rows())

    def value(self, name):
        return self.run("display-message", "-p", "#{" + name + "}").strip()

    def keys(self, *keys):
        self.run("send-keys", *keys)

    def wait_for(self, condition, what, timeout=20):
        deadline = time.monotonic() + timeout
        while not condition():
            if time.monotonic() > deadline:
                raise AssertionError(f"timed out waiting for {what}; screen:\n" + "\n".join(self.rows()))
            time.sleep(0.02)

    def press(self, keys, condition, what, timeout=20):
        self.keys(*keys)
        self.wait_for(condition, what, timeout)

    def close(self):
        subprocess.run([*self.base, "kill-server"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


@unittest.skipUnless(shutil.which("tmux"), "tmux is not installed")
class TmuxRoadTest(unittest.TestCase):
    def test_the_report_on_the_screen_a_resize_and_the_way_out(self):
        with tempfile.TemporaryDirectory() as folder:
            demo = os.path.join(folder, "demo")
            before, after, status = (os.path.join(folder, name) for name in ("modes-before", "modes-after", "status"))
            script = (f"stty -g > {shlex.quote(before)}; "
                      f"env SUITE_BUILD={shlex.quote(BUILD)} LANG=C.UTF-8 LC_ALL=C.UTF-8 "
                      f"PRN={shlex.quote(os.path.join(folder, 'printer.prn'))} "
                      f"bash {shlex.quote(START)} {shlex.quote(demo)}; "
                      f"echo $? > {shlex.quote(status)}; stty -g > {shlex.quote(after)}; exec sleep 600")
            tmux = Tmux(f"suite-scenario-{os.getpid()}", "sh -c " + shlex.quote(script))
            self.addCleanup(tmux.close)

            # The first start imports the demo recipes and asks about the one
            # that does not fit: cut it to fit.
            tmux.wait_for(lambda: tmux.shows(QUESTION) or "SELECT" in tmux.row(23),
                          "the demo import's question or the menu", timeout=60)
            if tmux.shows(QUESTION):
                tmux.keys("c", "Enter")
            tmux.wait_for(lambda: "PANTRIX 1.0" in tmux.row(0) and "SELECT" in tmux.row(23), "the menu", timeout=60)
            tmux.press(["t", "Enter"], lambda: "PANTRIX Recipes" in tmux.row(0) and tmux.shows("PRINT THE REPORT") and
                       "SELECT" in tmux.row(23), "the report program", timeout=30)
            tmux.press(["p"], lambda: tmux.shows("│ Output │"), "the destination window")
            tmux.press(["s"], lambda: "CR More  Esc Exit" in tmux.row(23), "the first page of the report")
            self.assertEqual(tmux.row(0)[33:48], "PANTRIX RECIPES")
            page = tmux.rows()[:24]

            tmux.run("resize-window", "-x", "70", "-y", "20")
            tmux.wait_for(lambda: tmux.shows("at least 80 columns"), "the size notice")
            tmux.run("resize-window", "-x", "80", "-y", "25")
            tmux.wait_for(lambda: tmux.rows()[:24] == page, "the page again")

            tmux.press(["Escape"], lambda: tmux.shows("PRINT THE REPORT") and "SELECT" in tmux.row(23),
                       "the report program's menu")
            tmux.press(["x"], lambda: "PANTRIX 1.0" in tmux.row(0) and "SELECT" in tmux.row(23), "the menu again",
                       timeout=30)
            tmux.keys("Escape")
            tmux.wait_for(lambda: os.path.exists(status) and os.path.exists(after) and os.path.getsize(after) > 0,
                          "the end of the menu")
            with open(status) as f:
                self.assertEqual(f.read().strip(), "0")
            with open(before) as f, open(after) as g:
                self.assertEqual(g.read(), f.read(), "the modes the shell had")
            self.assertEqual(tmux.value("cursor_flag"), "1", "the cursor shown")
            self.assertEqual(tmux.value("keypad_cursor_flag"), "0", "the cursor keys in their normal mode")
            self.assertEqual(tmux.value("keypad_flag"), "0", "the keypad in its normal mode")
            self.assertEqual(tmux.value("alternate_on"), "0", "the alternate screen left")


if __name__ == "__main__":
    BUILD = os.path.abspath(sys.argv.pop(2))
    START = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)

"""The key codes programs read from a real terminal: each named key, sent as
the terminal of each common TERM sends it, reaches the key probe as its key
code; Esc comes promptly; Ctrl+C repaints and the probe waits on; a resize
while the probe waits for a key repaints it. Chaining hands the terminal
over with its modes restored and its picture kept; a DOS command gets the
terminal and the screen is repainted after it.

    test_key_codes.py PATH_OF_key_probe
"""
import os
import re
import signal
import subprocess
import tempfile
import sys
import termios
import time
import unittest


sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pty_screen import PtySession  # noqa: E402

PROBE = None

TERMS = ("xterm-256color", "screen-256color", "tmux-256color", "linux")

# Named keys by the terminfo capability naming what the terminal sends, and
# the key code the program must read.
CAPABILITY_KEYS = [
    ("F1", "kf1", 5), ("F2", "kf2", 6), ("F3", "kf3", 7), ("F4", "kf4", 8), ("F5", "kf5", 9),
    ("F6", "kf6", 10), ("F7", "kf7", 11), ("F8", "kf8", 12), ("F9", "kf9", 13), ("F10", "kf10", 14),
    ("Left", "kcub1", 15), ("Right", "kcuf1", 16), ("Up", "kcuu1", 17), ("Down", "kcud1", 18),
    ("Ins", "kich1", 19), ("Del", "kdch1", 20), ("Home", "khome", 21), ("End", "kend", 22),
    ("PgUp", "kpp", 23), ("PgDn", "knp", 24), ("Backspace", "kbs", 4),
]

# Keys every terminal sends alike, and the variants terminals send when TERM
# does not quite match them (cursor keys in normal mode, Home and End forms).
FIXED_KEYS = [
    ("Tab", b"\t", 2), ("Enter", b"\r", 1), ("Ctrl+Enter", b"\n", 1), ("Backspace as 8", b"\x08", 4),
    ("Backspace as 127", b"\x7f", 4), ("a", b"a", 97), ("A", b"A", 65), ("blank", b" ", 32),
    ("Alt+x", b"\x1bx", 0), ("e acute", "é".encode(), -126), ("Ctrl+A", b"\x01", 1),
    ("Up in normal mode", b"\x1b[A", 17), ("Left in normal mode", b"\x1b[D", 15),
    ("Home CSI H", b"\x1b[H", 21), ("Home SS3 H", b"\x1bOH", 21), ("Home CSI 1~", b"\x1b[1~", 21),
    ("Home CSI 7~", b"\x1b[7~", 21), ("End CSI F", b"\x1b[F", 22), ("End SS3 F", b"\x1bOF", 22),
    ("End CSI 4~", b"\x1b[4~", 22), ("End CSI 8~", b"\x1b[8~", 22),
]


def capability(term, name):
    """What the terminal of type `term` sends for a key, from terminfo."""
    result = subprocess.run(["tput", "-T", term, name], capture_output=True)
    if result.returncode != 0 or not result.stdout:
        raise AssertionError(f"{term} has no {name}")
    return result.stdout


class Probe(PtySession):
    """The key probe on a pseudo-terminal, its bytes played into a screen."""

    def __init__(self, term, rows=25, cols=80, env=None):
        super().__init__([PROBE], term=term, rows=rows, cols=cols, env=env)
        self.keys_read = 0

    def last_key(self):
        """(N, CODE) of the probe's "key N: CODE" line, or None."""
        match = re.search(r"key (\d+): (-?\d+)", self.screen.display[3])
        return (int(match.group(1)), int(match.group(2))) if match else None

    def press(self, data):
        """Sends one key; gives its key code and the seconds until it showed."""
        self.keys_read += 1
        wanted = self.keys_read
        sent = time.monotonic()
        os.write(self.master, data)
        self.wait_for(lambda: (self.last_key() or (0,))[0] == wanted, f"key {wanted} ({data!r})")
        return self.last_key()[1], time.monotonic() - sent


class KeyCodesTest(unittest.TestCase):
    def start(self, term, **kwargs):
        probe = Probe(term, **kwargs)
        self.addCleanup(probe.close)
        if kwargs.get("rows", 25) >= 24:
            probe.wait_for(lambda: probe.shows("Key probe"), "the probe's screen")
        return probe

    def test_each_named_key_gives_its_code(self):
        for term in TERMS:
            probe = self.start(term)
            keys = [(name, capability(term, cap), code) for name, cap, code in CAPABILITY_KEYS] + FIXED_KEYS
            shown = []
            for name, data, code in keys:
                with self.subTest(term=term, key=name, sent=data):
                    read = probe.press(data)[0]
                    shown.append(f"{name}={read}")
                    self.assertEqual(read, code)
            print(f"\n{term}: " + ", ".join(shown), file=sys.stderr)
            os.write(probe.master, b"q")
            self.assertEqual(probe.child.wait(timeout=10), 0)

    def test_esc_arrives_promptly(self):
        for term in TERMS:
            with self.subTest(term=term):
                probe = self.start(term)
                # The quickest of a few tries: the wait for the rest of a
                # sequence is tens of milliseconds, not the second of ncurses.
                delays = []
                for _ in range(3):
                    code, delay = probe.press(b"\x1b")
                    self.assertEqual(code, 3)
                    delays.append(delay)
                self.assertLess(min(delays), 0.2, f"Esc took {delays}")

    def test_ctrl_c_repaints_and_waits_on(self):
        probe = self.start("xterm-256color")
        self.assertEqual(probe.press(b"z")[0], ord("z"))
        probe.stream.feed(b"\x1b[H\x1b[2J")  # something else cleared the terminal
        self.assertFalse(probe.shows("Key probe"))
        os.write(probe.master, b"\x03")
        probe.wait_for(lambda: probe.shows("Key probe"), "the repaint")
        self.assertEqual(probe.last_key(), (1, ord("z")), "Ctrl+C is no key")
        self.assertIsNone(probe.child.poll(), "Ctrl+C does not end the program")
        self.assertEqual(probe.press(b"b")[0], ord("b"))

    def test_resize_while_waiting_for_a_key_repaints(self):
        probe = self.start("xterm-256color", rows=20, cols=60)
        probe.wait_for(lambda: probe.shows("at least 80 columns"), "the size notice")
        probe.resize(25, 80)
        probe.screen.resize(25, 80)
        probe.child.send_signal(signal.SIGWINCH)
        probe.wait_for(lambda: probe.shows("Key probe"), "the repaint after the resize")
        self.assertEqual(probe.press(b"\x1b[B")[0], 18)

    def test_chaining_keeps_the_picture_and_restores_the_modes(self):
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, "next"), "w") as script:
                script.write("#!/bin/sh\n"
                             "if stty -a | grep -q -- -icanon; then echo CHAINED-RAW; else echo CHAINED-COOKED; fi\n"
                             "exit 5\n")
            os.chmod(os.path.join(folder, "next"), 0o755)
            probe = self.start("xterm-256color", env={"PROBE_DIR": folder})
            before = len(probe.received)
            os.write(probe.master, b"c")
            self.assertEqual(probe.child.wait(timeout=10), 5, "the next program ran in place of the probe")
            probe.wait_for(lambda: probe.shows("CHAINED-"), "the next program's output")
            self.assertTrue(probe.shows("CHAINED-COOKED"), "the modes found at start are back")
            self.assertTrue(probe.shows("Key probe"), "the screen keeps the probe's picture")
            self.assertNotIn(b"\x1b[2J", bytes(probe.received[before:]), "the screen is not cleared")

    def test_failed_chain_shows_the_path_and_ends_with_exit_code_0(self):
        with tempfile.TemporaryDirectory() as folder:
            probe = self.start("xterm-256color", env={"PROBE_DIR": folder})
            os.write(probe.master, b"c")
            probe.wait_for(lambda: probe.shows("Can't execute " + folder + "/NEXT"), "the message line")
            self.assertTrue(probe.screen.display[23].rstrip().endswith("CR to Continue"))
            os.write(probe.master, b"\x1b")
            time.sleep(0.1)
            self.assertIsNone(probe.child.poll(), "only Enter ends the message")
            os.write(probe.master, b"\r")
            self.assertEqual(probe.child.wait(timeout=10), 0)
            while probe.pump(0.05):
                pass
            self.assertEqual(termios.tcgetattr(probe.slave), probe.modes_before)
            self.assertFalse(probe.shows("Key probe"), "the screen was reset")

    def test_dos_command_gets_the_terminal_and_the_screen_comes_back(self):
        probe = self.start("xterm-256color")
        os.write(probe.master, b"d")
        probe.keys_read += 1
        probe.wait_for(lambda: probe.shows("command gave 3"), "the command's result")
        self.assertTrue(probe.shows("Key probe"))
        self.assertIn(b"from the shell", bytes(probe.received))
        self.assertFalse(probe.shows("from the shell"), "the windows were repainted over the command's output")
        self.assertEqual(probe.press(b"a")[0], 97)

    def test_without_a_terminal_the_program_says_so_and_ends(self):
        ended = subprocess.run([PROBE], stdin=subprocess.DEVNULL, capture_output=True, start_new_session=True,
                               timeout=10)
        self.assertEqual(ended.returncode, 1)
        self.assertEqual(ended.stderr, b"key_probe: no terminal\n")


if __name__ == "__main__":
    PROBE = sys.argv.pop(1)
    unittest.main(verbosity=2)

"""Help on a real terminal: F1 in a program's field opens the help window
over its screen, the text scrolls, "Edit text" hands the terminal to the
editor the environment names and takes it back, the new text is stored, and
the next F1 shows it.

    test_help_viewer.py PATH_OF_help_probe
"""
import os
import struct
import sys
import tempfile
import unittest


sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pty_screen import PtySession  # noqa: E402

PROBE = None

F1, F2 = b"\x1bOP", b"\x1bOQ"
PG_DN, HOME, ESC = b"\x1b[6~", b"\x1b[H", b"\x1b"

# The header of a new help text: row 12, col 1, 80 x 12, single frame in
# attribute 1, text in attribute 1, tabs of 4; then zeros.
DEFAULT_HEADER = b"0c01500c01104" + b"0" * 27

# The editor: notes its arguments and whether it got the terminal in its
# ordinary modes, then writes the new text over the work file.
EDITOR = """#!/bin/sh
for last; do :; done
echo "$@" > editor-args.txt
if stty -a | grep -q -- -icanon; then echo EDITOR-RAW; else echo EDITOR-COOKED; fi
printf 'edited line 1\\r\\nedited line 2\\r\\n' > "$last"
"""


def help_pair(texts):
    """The bytes of a compact help pair (text file, index file) of `texts`."""
    text, index = b"", struct.pack("<HHh", 0, 0, 0)
    for body in texts:
        index += struct.pack("<HHh", len(text) & 0xFFFF, len(text) >> 16, len(body))
        text += DEFAULT_HEADER + body
    return text, index


class Probe(PtySession):
    """The help probe on a pseudo-terminal in `folder`, played into a screen."""

    def __init__(self, folder, env):
        super().__init__([PROBE], env=env, unset=("ED", "VISUAL", "EDITOR"), cwd=folder)


class HelpViewerTest(unittest.TestCase):
    def test_help_scrolls_is_edited_and_shows_the_new_text_on_the_next_f1(self):
        with tempfile.TemporaryDirectory() as folder:
            lines = b"".join(b"help line %02d\r\n" % n for n in range(1, 31))
            text, index = help_pair([lines + b"\f"])
            with open(os.path.join(folder, "probe.hlp"), "wb") as f:
                f.write(text)
            with open(os.path.join(folder, "probe.ndx"), "wb") as f:
                f.write(index)
            editor = os.path.join(folder, "editor.sh")
            with open(editor, "w") as f:
                f.write(EDITOR)
            os.chmod(editor, 0o755)

            probe = Probe(folder, {"ED": editor + " -q"})
            self.addCleanup(probe.close)
            probe.wait_for(lambda: "Help probe" in probe.row(1), "the program's screen")

            probe.press(F1, lambda: "help line 01" in probe.row(12) and "Scroll text" in probe.row(23),
                        "the help window")
            self.assertEqual(probe.row(11)[:3], "┌──", "the frame on screen row 12")
            self.assertIn("Scroll text", probe.row(23))
            self.assertIn("Help probe", probe.row(1), "the program's screen stays around the window")

            probe.press(PG_DN, lambda: "help line 10" in probe.row(12) and "help line 19" in probe.row(21),
                        "the next page")
            self.assertIn("help line 19", probe.row(21))

            probe.press(F2, lambda: "EDIT TEXT" in probe.row(15), "the options menu")
            before = len(probe.received)
            probe.press(b"e", lambda: b"EDITOR-" in bytes(probe.received[before:]), "the editor")
            probe.press(HOME, lambda: "edited line 1" in probe.row(12) and "edited line 2" in probe.row(13),
                        "the edited text")
            self.assertIn(b"EDITOR-COOKED", bytes(probe.received[before:]), "the editor got the terminal's modes")
            self.assertFalse(any("EDITOR-" in row for row in probe.screen.display), "the screen was repainted")
            self.assertIn("edited line 2", probe.row(13))
            self.assertIn("Help probe", probe.row(1))
            with open(os.path.join(folder, "editor-args.txt")) as f:
                self.assertEqual(f.read(), "-q prochelp.txt\n")

            probe.press(ESC, lambda: "edited line" not in probe.row(12) and "Field:" in probe.row(3),
                        "the program's screen again")
            probe.press(F1, lambda: "edited line 1" in probe.row(12), "the new text on the next F1")
            probe.press(ESC, lambda: "edited line" not in probe.row(12), "the end of the request")
            os.write(probe.master, ESC)
            self.assertEqual(probe.child.wait(timeout=10), 0)

            with open(os.path.join(folder, "probe.hlp"), "rb") as f:
                stored = f.read()
            with open(os.path.join(folder, "probe.ndx"), "rb") as f:
                stored_index = f.read()
            self.assertEqual(stored, DEFAULT_HEADER + b"edited line 1\r\nedited line 2\r\n\f", "stored and compacted")
            self.assertEqual(stored_index[:6], struct.pack("<HHh", 0, 0, 0))
            self.assertFalse(os.path.exists(os.path.join(folder, "prochelp.txt")))

    def test_an_editor_that_cannot_start_is_reported_on_the_handed_back_terminal(self):
        with tempfile.TemporaryDirectory() as folder:
            text, index = help_pair([b"the old text\r\n\f"])
            with open(os.path.join(folder, "probe.hlp"), "wb") as f:
                f.write(text)
            with open(os.path.join(folder, "probe.ndx"), "wb") as f:
                f.write(index)
            probe = Probe(folder, {"ED": os.path.join(folder, "no-such-editor")})
            self.addCleanup(probe.close)
            probe.wait_for(lambda: "Help probe" in probe.row(1), "the program's screen")
            probe.press(F1, lambda: "the old text" in probe.row(12), "the help window")
            probe.press(F2, lambda: "EDIT TEXT" in probe.row(15), "the options menu")
            tried = "Error from editor call: " + os.path.join(folder, "no-such-editor") + " prochelp.txt: "
            # The report may wrap at the screen's edge: the rows are read as one text.
            probe.press(b"e", lambda: tried + "No such file or directory" in "".join(probe.screen.display)
                        and any(row.startswith("Press Enter to continue") for row in probe.screen.display),
                        "the report with the command tried")
            self.assertNotIn("Help probe", probe.row(1), "the screen was reset for the editor")
            while probe.pump(0.3):
                pass
            self.assertTrue(any("Error from editor call" in row for row in probe.screen.display),
                            "the report stays until Enter")
            probe.press(b"\r", lambda: "the old text" in probe.row(12) and "Help probe" in probe.row(1),
                        "the screen repainted after Enter")
            self.assertFalse(any("Error from editor" in row for row in probe.screen.display))
            probe.press(ESC, lambda: "the old text" not in probe.row(12), "the end of the request")
            os.write(probe.master, ESC)
            self.assertEqual(probe.child.wait(timeout=10), 0)
            with open(os.path.join(folder, "probe.hlp"), "rb") as f:
                self.assertEqual(f.read(), text)


if __name__ == "__main__":
    PROBE = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)

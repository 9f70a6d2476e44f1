"""Help in each program of the suite, on a real terminal, from a help pair
that has no text yet: F1 finds nothing and F10 creates the text, "Edit
text" hands it to the editor ED names (a script that writes new lines), the
window is moved and made smaller and "Save setup" stores that; the program
is left and started again, F1 shows the text where it was put, and a second
edit gets the stored text and replaces it. Afterwards helpdump finds the pair
sound, holding the last text in the saved window.

    test_help_road.py BUILD_DIRECTORY SOURCE_DIRECTORY
"""
import os
import re
import subprocess
import sys
import tempfile
import unittest
from dataclasses import dataclass

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from suite_programs import (ENTER, ESC, F1, F2, F10, LEFT, UP, Suite, editor_ready, menu_ready,  # noqa: E402
                            report_ready, shop_ready)

SUITE = None

# The editor: keeps what it was given, then writes its own text (the first
# time) or adds a line to what it got (later).
EDITOR = """#!/bin/sh
for last; do :; done
cat "$last" >> "$EDITOR_SAW"
printf '%s\\n' '----' >> "$EDITOR_SAW"
if [ -s "$last" ] && grep -q 'MY OWN HELP' "$last"; then
  printf 'edited again\\r\\n' >> "$last"
else
  printf 'MY OWN HELP\\r\\nwritten in %s\\r\\n' "$HELP_OF" > "$last"
fi
"""


@dataclass
class Helped:
    """A program with help: how it starts, its first screen, the help number
    F1 asks for there, and the keys that leave it (each step: keys, and the
    screen that follows, None for the end)."""
    name: str
    ready: object
    number: int
    leave: list


PROGRAMS = [
    Helped("pantrix", menu_ready, 1, [(ESC, None)]),
    Helped("shop", shop_ready, 25,
           [(b"x", lambda s: "Now please enter any Notes" in s.row(0)),
            (ENTER, lambda s: "(X) to eXit:" in s.row(12)),
            (b"X" + ENTER, menu_ready),
            (ESC, None)]),
    Helped("dishbook", report_ready, 1,
           [(b"x", menu_ready), (ESC, None)]),
    Helped("recipes", editor_ready, 25,
           [(b"x", menu_ready), (ESC, None)]),
]

# Where the window goes: two rows up and ten columns narrower, two rows
# shorter than the default window of rows 12-23 and 80 columns.
MOVED_TOP, MOVED_WIDTH, MOVED_HEIGHT = 10, 70, 10


def helpdump_entry(folder, base, number):
    """helpdump's exit status and its fields of help number `number` (n,
    offset, size, row, col, width, height, ...)."""
    dumped = subprocess.run([SUITE.helpdump, base], cwd=folder, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    lines = [line for line in dumped.stdout.decode().splitlines() if re.match(rf"\s+{number}\s", line)]
    return dumped.returncode, lines[0].split(None, 12) if lines else None


def stored_text(folder, base, entry):
    """The text of a help entry (as helpdump shows it) in the text file."""
    offset, size = int(entry[1]), int(entry[2])
    with open(os.path.join(folder, base + ".hlp"), "rb") as f:
        f.seek(offset + 40)
        return f.read(size)


class HelpRoadTest(unittest.TestCase):
    def start(self, program, folder, env):
        session = SUITE.start([program.name], folder, env=env)
        self.addCleanup(session.close)
        session.wait_for(lambda: program.ready(session), f"{program.name}'s first screen", timeout=30)
        return session

    def leave(self, program, session):
        for keys, screen in program.leave:
            if screen is None:
                os.write(session.master, keys)
            else:
                session.press(keys, lambda: screen(session), "the way out")
        self.assertEqual(session.finish(), 0)
        self.assertEqual(session.disorder(), [])

    def window_shows(self, session, top, width, *lines):
        frame = session.row(top)
        return frame.startswith("┌" + "─" * (width - 2) + "┐") and \
            all(session.row(top + 1 + k)[1:].startswith(line) for k, line in enumerate(lines))

    def test_help_created_edited_arranged_and_saved_in_each_program(self):
        for program in PROGRAMS:
            with self.subTest(program=program.name), tempfile.TemporaryDirectory() as top:
                folder = SUITE.prepare(os.path.join(top, "data"))
                # The user's help pair holds no text at all.
                with open(os.path.join(folder, program.name + ".hlp"), "wb"):
                    pass
                with open(os.path.join(folder, program.name + ".ndx"), "wb") as f:
                    f.write(bytes(6))
                editor = os.path.join(top, "editor.sh")
                with open(editor, "w") as f:
                    f.write(EDITOR)
                os.chmod(editor, 0o755)
                saw = os.path.join(top, "editor-saw.txt")
                env = {"ED": editor, "EDITOR_SAW": saw, "HELP_OF": program.name}
                written = f"written in {program.name}"

                session = self.start(program, folder, env)
                session.press(F1, lambda: "Help message not found, F10 to create" in session.row(23),
                              "the offer to create the text")
                session.press(F10, lambda: self.window_shows(session, 11, 80, " " * 78) and
                              "Scroll text" in session.row(23), "the new, empty text")
                session.press(F2, lambda: session.shows("EDIT TEXT"), "the options")
                session.press(b"e", lambda: self.window_shows(session, 11, 80, "MY OWN HELP", written),
                              "the text the editor wrote")
                session.press(F2 + b"m", lambda: "Move" in session.row(23), "moving")
                session.press(UP + UP, lambda: self.window_shows(session, 9, 80, "MY OWN HELP"), "the window moved")
                session.press(ENTER + b"r", lambda: "Resize" in session.row(23), "resizing")
                session.press(LEFT * 10 + UP * 2, lambda: self.window_shows(session, 9, 70, "MY OWN HELP") and
                              session.row(18).startswith("└" + "─" * 68 + "┘"), "the window smaller")
                session.press(ENTER + b"s", lambda: "Scroll text" in session.row(23), "the setup saved")
                session.press(ESC, lambda: "Scroll text" not in session.row(23) and program.ready(session),
                              "the program again")
                self.leave(program, session)

                session = self.start(program, folder, env)
                session.press(F1, lambda: self.window_shows(session, 9, 70, "MY OWN HELP", written),
                              "the text where it was put")
                session.press(F2 + b"e", lambda: self.window_shows(session, 9, 70, "MY OWN HELP", written,
                                                                   "edited again"), "the text edited again")
                session.press(ESC, lambda: "Scroll text" not in session.row(23) and program.ready(session),
                              "the program again")
                self.leave(program, session)

                with open(saw, "rb") as f:
                    self.assertEqual(f.read().split(b"----\n")[:2],
                                     [b"\r\n", f"MY OWN HELP\r\n{written}\r\n".encode()],
                                     "the editor got the empty text, then the stored one")
                status, entry = helpdump_entry(folder, program.name, program.number)
                self.assertEqual(status, 0, "helpdump finds the pair sound")
                self.assertEqual(entry[3:7], [str(MOVED_TOP), "1", str(MOVED_WIDTH), str(MOVED_HEIGHT)])
                self.assertEqual(stored_text(folder, program.name, entry),
                                 f"MY OWN HELP\r\n{written}\r\nedited again\r\n\f".encode())
                self.assertEqual(SUITE.damage(folder), [])


if __name__ == "__main__":
    SUITE = Suite(sys.argv.pop(1), sys.argv.pop(1))
    unittest.main(verbosity=2)

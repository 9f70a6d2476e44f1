"""tagsheet on a real terminal, in a fixture directory: "tagsheet -s -#5"
shows the listing of the current directory in five columns and waits for a
key; "tagsheet" alone shows the menu, and X ends it with exit code 0. Both
leave no temporary file behind and the terminal in its modes.

    test_tagsheet.py PATH_OF_tagsheet
"""
import os
import sys
import tempfile
import termios
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pty_screen import PtySession  # noqa: E402

TAGSHEET = None
TEMPORARY_FILES = ("TMPDIR.$$$", "TMPDIR.DBF", "tmpdirx.tix")


def make_fixture(folder):
    for name, size in (("COMMAND.COM", 25307), ("HELLO.C", 120), ("README", 300), ("DISK.COM", 10),
                       ("DISKCOPY.COM", 20), ("a long name.txt", 42), ("OLD.BAK", 5), (".hidden", 1)):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(b"x" * size)
    os.mkdir(os.path.join(folder, "SUB"))


class TagsheetTest(unittest.TestCase):
    def start(self, folder, *arguments):
        session = PtySession([TAGSHEET, *arguments], cwd=folder, unset=("PRN", "COMSPEC"),
                             env={"PRN": os.path.join(folder, "..", "printer.prn")})
        self.addCleanup(session.close)
        return session

    def assert_ended_tidily(self, session, folder):
        self.assertEqual(session.finish(), 0)
        self.assertEqual(termios.tcgetattr(session.slave), session.modes_before, "the terminal's modes are back")
        for name in TEMPORARY_FILES:
            self.assertFalse(os.path.exists(os.path.join(folder, name)), name)
        self.assertTrue(os.path.exists(os.path.join(folder, "README")))

    def test_the_listing_on_the_screen_waits_for_a_key(self):
        with tempfile.TemporaryDirectory() as top:
            folder = os.path.join(top, "disk")
            os.mkdir(folder)
            make_fixture(folder)
            session = self.start(folder, "-s", "-#5")
            session.wait_for(lambda: "Please tap a key to continue" in session.row(24), "the listing")
            self.assertTrue(session.row(1).startswith("  Volume: "), session.row(1))
            self.assertTrue(session.row(1).rstrip().endswith("   Dir: " + os.path.realpath(folder)), session.row(1))
            self.assertEqual(session.row(2).rstrip(),
                             " ALONGN~1.txt   COMMAND .com   DISK    .com   DISKCOPY.com   HELLO   .c")
            # README is counted without a name; .BAK, the folder, the hidden file and the
            # captured listing are not listed.
            self.assertTrue(session.row(3).startswith(" 6 files  as of "), session.row(3))
            session.settle()
            self.assertIsNone(session.child.poll(), "it waits for a key")
            os.write(session.master, b" ")
            self.assert_ended_tidily(session, folder)

    def test_the_menu_then_x_ends_with_exit_code_0(self):
        with tempfile.TemporaryDirectory() as top:
            folder = os.path.join(top, "disk")
            os.mkdir(folder)
            make_fixture(folder)
            session = self.start(folder)
            session.wait_for(lambda: "Do a DIRectory? (Y/N):" in session.row(4), "the menu")
            self.assertIn(" For Diskette Labels and Directory Printouts. ", session.row(2))
            self.assertIn("For what directory\\files?: A:", session.row(5))
            self.assertIn(" Try 'tagsheet -h' for command line help. ", session.row(20))
            os.write(session.master, b"X")
            session.wait_for(lambda: session.row(4)[44] == "X", "the X typed")
            os.write(session.master, b"\r")
            self.assert_ended_tidily(session, folder)


if __name__ == "__main__":
    TAGSHEET = sys.argv.pop(1)
    unittest.main()

"""tagsheet on a real terminal, in a fixture directory: "tagsheet -s -#5"
shows the listing of the current directory in five columns and waits for a
key; "tagsheet" alone shows the menu, and X ends it with exit code 0; a
printout of another directory to a file and to the printer (a PRN file)
from the command line, and the same printout from the menu. All leave no
temporary file behind and the terminal in order.

    test_tagsheet.py PATH_OF_tagsheet
"""
import os
import re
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

    def assert_ended_tidily(self, session, folder, kept=("README",)):
        self.assertEqual(session.finish(), 0)
        self.assertEqual(termios.tcgetattr(session.slave), session.modes_before, "the terminal's modes are back")
        self.assertEqual(session.disorder(), [])
        for name in os.listdir(folder):
            self.assertFalse(name.lower().startswith("tmpdir"), name)
        for name in kept:
            self.assertTrue(os.path.exists(os.path.join(folder, name)), name)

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

    def test_a_printout_of_a_directory_from_the_command_line_and_from_the_menu(self):
        with tempfile.TemporaryDirectory() as top:
            disk, work = os.path.join(top, "disk"), os.path.join(top, "work")
            os.mkdir(disk)
            os.mkdir(work)
            make_fixture(disk)
            before = sorted(os.listdir(disk))

            # From the command line, to a file and to the printer.
            session = self.start(work, "-fLABELS.TXT", "-#4", disk)
            self.assert_ended_tidily(session, work, kept=["LABELS.TXT"])
            on_the_command_line = read_lines(os.path.join(work, "LABELS.TXT"))
            self.assertEqual(on_the_command_line[1].rstrip(), "  Volume: no label   Dir: " + os.path.realpath(disk))
            self.assertEqual(on_the_command_line[2].rstrip(), " ALONGN~1.txt   COMMAND .com   DISK    .com   DISKCOPY.com")
            self.assertEqual(on_the_command_line[3].rstrip(), " HELLO   .c")
            self.assertTrue(re.match(r"  6 files  as of \d\d:\d\d:\d\d, \d\d/\d\d/\d\d$", on_the_command_line[4]),
                            on_the_command_line[4])
            session = self.start(work, "-#4", disk)
            session.wait_for(lambda: session.shows("PLEASE MAKE SURE THAT THE PRINTER IS READY"), "the printer check")
            os.write(session.master, b" ")
            self.assert_ended_tidily(session, work, kept=["LABELS.TXT"])
            with open(os.path.join(top, "printer.prn"), "rb") as f:
                printed = f.read()
            for line in on_the_command_line[1:4]:
                self.assertIn(line.rstrip().encode(), printed)

            # The same from the menu, then X.
            os.remove(os.path.join(work, "LABELS.TXT"))
            session = self.start(work)
            session.wait_for(lambda: "Do a DIRectory? (Y/N):" in session.row(4), "the menu")
            for typed, row, what in ((b"N", 4, "no DIR"), (b"../disk", 5, "the directory"), (b"4", 6, "the columns"),
                                     (b"F", 7, "the destination")):
                shown = typed.decode()  # as typed: the directory keeps its case
                session.press(typed, lambda: shown in session.row(row), what)
                os.write(session.master, b"\r")
            session.wait_for(lambda: session.shows("The file name:"), "the file name")
            session.press(b"LABELS.TXT\r", lambda: os.path.exists(os.path.join(work, "LABELS.TXT")) and
                          "Do a DIRectory? (Y/N):" in session.row(4), "the menu again")
            from_the_menu = read_lines(os.path.join(work, "LABELS.TXT"))
            self.assertEqual(from_the_menu[:4], on_the_command_line[:4])
            self.assertEqual(from_the_menu[4][:16], on_the_command_line[4][:16])
            os.write(session.master, b"X")
            session.wait_for(lambda: session.row(4)[44] == "X", "the X typed")
            os.write(session.master, b"\r")
            self.assert_ended_tidily(session, work, kept=["LABELS.TXT"])
            self.assertEqual(sorted(os.listdir(disk)), before, "the listed directory as it was")


def read_lines(path):
    with open(path, "rb") as f:
        return f.read().decode("cp437").split("\r\n")


if __name__ == "__main__":
    TAGSHEET = sys.argv.pop(1)
    unittest.main()

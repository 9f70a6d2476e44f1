"""Every man page made from the manual is shown by man without a warning
(man --warnings, which has groff report what it finds questionable), and
shows its name, a description, its exit statuses and examples; the
compressed page that is installed holds the same page, without the name
or time stamp of gzip that would make two builds differ.

    test_man_pages.py MAN_DIRECTORY PAGE...
"""
import gzip
import os
import shutil
import subprocess
import sys
import unittest

MAN = None
PAGES = []


class ManPagesTest(unittest.TestCase):
    def test_each_page_without_warnings(self):
        if shutil.which("man") is None:
            self.skipTest("man is not installed (scripts/setup.sh installs man-db)")
        environment = dict(os.environ, MANPAGER="cat", PAGER="cat", MANWIDTH="80", LANG="C.UTF-8", LC_ALL="C.UTF-8")
        for page in PAGES:
            with self.subTest(page=page):
                path = os.path.join(MAN, "man" + page.rsplit(".", 1)[1], page)
                shown = subprocess.run(["man", "--warnings", "-l", path], capture_output=True, env=environment,
                                       timeout=60)
                self.assertEqual(shown.returncode, 0, shown.stderr.decode(errors="replace"))
                self.assertEqual(shown.stderr.decode(errors="replace"), "")
                text = shown.stdout.decode()
                name = page.rsplit(".", 1)[0]
                self.assertIn("NAME\n       " + name + " - ", text)
                for section in ("DESCRIPTION", "EXIT STATUS", "EXAMPLES"):
                    self.assertIn("\n" + section + "\n", text)
                with open(path, "rb") as made, open(path + ".gz", "rb") as installed:
                    packed = installed.read()
                    self.assertEqual(gzip.decompress(packed), made.read())
                    flags, stamp = packed[3], packed[4:8]
                    self.assertEqual((flags & 0x08, stamp), (0, b"\0\0\0\0"), "no file name, no time")


if __name__ == "__main__":
    MAN = sys.argv[1]
    PAGES = sys.argv[2:]
    del sys.argv[1:]
    unittest.main(verbosity=2)

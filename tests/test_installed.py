"""The suite installed with `cmake --install --prefix` into a scratch folder
(or installed already, by its Debian package into a scratch root: --prefix)
and used from there: pantrix started in an empty directory with only the
prefix's bin/ on PATH (no VORNEX) puts in its help pair and shows help from
it; the shipped demo recipes loaded with the installed xbtool; then the
typical road (typical_road.py), shop finding its way from pantrix and back
along PATH. In a directory that may not be written, help comes from the
shipped pair and nothing is written (run as an unprivileged user when the
test runs as root).

    test_installed.py BUILD_DIRECTORY --install CMAKE
    test_installed.py BUILD_DIRECTORY --prefix PREFIX
"""
import gzip
import os
import shutil
import stat
import subprocess
import sys
import tempfile
import termios
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pty_screen import PtySession  # noqa: E402
from typical_road import ESC, read, walk_typical_road  # noqa: E402

CMAKE = None
BUILD = None
PREFIX = None

F1 = b"\x1bOP"
PROGRAMS = ["pantrix", "shop", "dishbook", "recipes", "tagsheet", "xbtool", "helpdump", "helpbuild"]
PAIRS = ["pantrix", "shop", "dishbook", "recipes"]
NOBODY = 65534


class InstalledSuiteTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="suite-installed-")
        cls.prefix = PREFIX or os.path.join(cls.scratch, "prefix")
        if not PREFIX:
            subprocess.run([CMAKE, "--install", BUILD, "--prefix", cls.prefix], check=True, stdout=subprocess.DEVNULL)
        cls.bin = os.path.join(cls.prefix, "bin")
        cls.shipped = os.path.join(cls.prefix, "share", "pantrix")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch)

    def menu(self, directory, prn, before=()):
        """pantrix found along PATH, which names the prefix's bin/ alone."""
        suite = PtySession([*before, "pantrix"], cwd=directory, env={"PATH": self.bin, "PRN": prn},
                           unset=("ED", "VISUAL", "EDITOR", "VORNEX", "COMSPEC"))
        self.addCleanup(suite.close)
        suite.wait_for(lambda: "SELECT" in suite.row(23) and "PANTRIX 1.0" in suite.row(0), "the menu", timeout=30)
        return suite

    def test_the_usual_places(self):
        for name in PROGRAMS:
            self.assertTrue(os.access(os.path.join(self.bin, name), os.X_OK), name)
        for name in PAIRS:
            for extension in (".hlp", ".ndx"):
                self.assertEqual(read(os.path.join(self.shipped, name + extension)),
                                 read(os.path.join(BUILD, "share", "pantrix", name + extension)))
        for name in ("recipes.schema", "recipes.tsv", "recipes.mmf"):
            self.assertTrue(os.path.isfile(os.path.join(self.shipped, "demo", name)), name)
        self.assertEqual(sorted(os.listdir(self.bin)), sorted(PROGRAMS), "no tests, probes or benchmarks")
        man = os.path.join(self.prefix, "share", "man")
        for page in [os.path.join("man1", name + ".1.gz") for name in PROGRAMS] + ["man7/pantrix-settings.7.gz"]:
            with self.subTest(page=page):
                with gzip.open(os.path.join(man, page)) as text:
                    self.assertIn(b".SH \"EXAMPLES\"", text.read())
        manual = os.path.join(self.prefix, "share", "doc", "pantrix")
        for name in ("manual/README.md", "manual/pantrix.md", "formats/dbf.md", "copyright", "changelog.gz"):
            self.assertTrue(os.path.isfile(os.path.join(manual, name)), name)

    def test_from_an_empty_directory_along_the_typical_road(self):
        work = os.path.join(self.scratch, "work")
        os.mkdir(work)
        prn = os.path.join(self.scratch, "printer.prn")

        suite = self.menu(work, prn)
        suite.press(F1, lambda: suite.shows("THE MAIN MENU"), "help from the pair put in")
        suite.press(ESC, lambda: not suite.shows("THE MAIN MENU"), "the menu after help")
        os.write(suite.master, ESC)
        self.assertEqual(suite.finish(), 0)
        self.assertEqual(sorted(os.listdir(work)), ["pantrix.hlp", "pantrix.ndx"])
        self.assertEqual(read(os.path.join(work, "pantrix.hlp")), read(os.path.join(self.shipped, "pantrix.hlp")))

        subprocess.run(["xbtool", "load", os.path.join(self.shipped, "demo", "recipes.schema"),
                        os.path.join(self.shipped, "demo", "recipes.tsv"), "RECIPES.DBF"],
                       cwd=work, env={"PATH": self.bin}, check=True, stdout=subprocess.DEVNULL)
        suite = self.menu(work, prn)
        walk_typical_road(self, suite, work, prn)
        os.write(suite.master, ESC)
        self.assertEqual(suite.finish(), 0)
        self.assertEqual(termios.tcgetattr(suite.slave), suite.modes_before, "the terminal's modes are back")
        self.assertEqual(read(os.path.join(work, "shop.hlp")), read(os.path.join(self.shipped, "shop.hlp")))
        self.assertEqual([name for name in os.listdir(work) if name.startswith(".")], [], "nothing left aside")

    def test_a_directory_that_may_not_be_written(self):
        before = ()
        if os.geteuid() == 0:
            # Root may write anywhere: the programs run as nobody, who may read the prefix only.
            setpriv = shutil.which("setpriv")
            if setpriv is None:
                self.skipTest("running as root without setpriv")
            before = (setpriv, f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups", "--")
            os.chmod(self.scratch, 0o755)
        locked = os.path.join(self.scratch, "locked")
        os.mkdir(locked)
        os.chmod(locked, stat.S_IRUSR | stat.S_IXUSR | stat.S_IRGRP | stat.S_IXGRP | stat.S_IROTH | stat.S_IXOTH)
        self.addCleanup(os.chmod, locked, 0o755)
        suite = self.menu(locked, os.path.join(self.scratch, "none.prn"), before)
        suite.press(F1, lambda: suite.shows("THE MAIN MENU"), "help from the shipped pair")
        suite.press(ESC, lambda: not suite.shows("THE MAIN MENU"), "the menu after help")
        os.write(suite.master, ESC)
        self.assertEqual(suite.finish(), 0)
        self.assertEqual(os.listdir(locked), [], "nothing written")


if __name__ == "__main__":
    BUILD = os.path.abspath(sys.argv[1])
    if sys.argv[2] == "--install":
        CMAKE = sys.argv[3]
    elif sys.argv[2] == "--prefix":
        PREFIX = os.path.abspath(sys.argv[3])
    else:
        sys.exit(__doc__)
    del sys.argv[1:4]
    unittest.main(verbosity=2)

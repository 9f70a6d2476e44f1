"""The programs that only read a recipe table: xbtool dump, recipes
--export, the grocery list's Inquire and the report to the screen.

As another user who may read the table but not write it (a scratch user
id, through setpriv; skipped when not run as root), each of them works; a
write (the recipe editor's, xbtool reindex's) is refused with its reason.

On a damaged table (a data file cut short behind its header and its
indexes, an index that does not agree with the records), each of them
reads what it can, tells the damage and how to mend it, and when it ends
leaves every file of the table byte for byte as it was, none made and none
removed.

    test_reading_only.py BUILD_DIRECTORY SOURCE_DIRECTORY
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pty_screen import PtySession  # noqa: E402
from suite_programs import ENTER, ESC, F10, TABLE, Suite, editor_ready, shop_ready  # noqa: E402

SUITE = None
READER = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"]  # nobody, no groups


def files_of(folder):
    """Every file of the folder with its bytes."""
    found = {}
    for name in os.listdir(folder):
        with open(os.path.join(folder, name), "rb") as f:
            found[name] = f.read()
    return found


class ReadersTest(unittest.TestCase):
    as_user = []  # the words before a program that run it as the reader

    def setUp(self):
        scratch = tempfile.TemporaryDirectory()
        self.addCleanup(scratch.cleanup)
        self.folder = SUITE.prepare(os.path.join(scratch.name, "data"))
        # The reader's own folder, for what it writes (the list, the export).
        self.mine = os.path.join(scratch.name, "mine")
        os.makedirs(self.mine)
        os.chmod(scratch.name, 0o755)
        if self.as_user:
            os.chown(self.mine, 65534, 65534)

    def run_tool(self, *words):
        return subprocess.run([*self.as_user, *words], cwd=self.folder, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=60)

    def start(self, *argv):
        environment = {"VORNEX": SUITE.bin, "PATH": SUITE.bin + os.pathsep + "/usr/bin:/bin", "HOME": self.mine,
                       "PRN": os.path.join(self.mine, "printer.prn")}
        session = PtySession([*self.as_user, SUITE.program(argv[0]), *argv[1:]], cwd=self.folder, env=environment,
                             unset=("ED", "VISUAL", "EDITOR", "COMSPEC"))
        self.addCleanup(session.close)
        return session

    def answer_messages(self, session, told):
        """Enter on each message of the bottom line until none shows; the texts."""
        while session.shows("CR to Continue"):
            told.append(session.row(23).split("CR to Continue")[0].strip())
            session.press(ENTER, lambda: session.row(23).split("CR to Continue")[0].strip() != told[-1] or
                          not session.shows("CR to Continue"), "the next message")
        return told

    def inquire(self, what):
        """shop's Inquire of the recipes whose names begin with Ban: the
        screen of the first one, and the messages told on the way."""
        session = self.start("shop", os.path.join(self.mine, "list.lst"))
        told = []
        session.wait_for(lambda: session.shows("CR to Continue") or "SELECT" in session.row(23), "shop", timeout=30)
        self.answer_messages(session, told)
        session.wait_for(lambda: shop_ready(session), "shop")
        session.press(b"i", lambda: session.shows("nAme"), "the keys")
        session.press(b"a", lambda: session.shows("Type of Key Match"), "the match")
        session.press(b"p", lambda: "Enter Select" in session.row(23), "the value")
        session.press(b"Ban" + ENTER, lambda: "Enter Next" in session.row(23), what, timeout=30)
        shown = "\n".join(session.screen.display)
        # Out the way a user goes: no note, no printing, back to the menu.
        session.press(ESC, lambda: "SELECT" in session.row(23), "the top menu")
        session.press(b"x", lambda: session.shows("Tap Enter on a blank line"), "the notes")
        session.press(ENTER, lambda: session.shows("(X) to eXit"), "the print offer")
        session.press(b"x" + ENTER, lambda: "PANTRIX 1.0" in session.row(0), "the menu program", timeout=30)
        session.press(ESC, lambda: session.child.poll() is not None, "the end")
        return shown, told

    def report_on_the_screen(self):
        """dishbook's report to the screen: its first page, and the messages."""
        session = self.start("dishbook")
        session.wait_for(lambda: session.shows("PRINT THE REPORT") and "SELECT" in session.row(23), "dishbook",
                         timeout=30)
        session.press(b"p", lambda: session.shows("│ Output │"), "the destination window")
        os.write(session.master, b"s")
        told = []
        session.wait_for(lambda: session.shows("CR to Continue") or "CR More  Esc Exit" in session.row(23),
                         "the report or a message")
        self.answer_messages(session, told)
        session.wait_for(lambda: "CR More  Esc Exit" in session.row(23), "the first page")
        page = "\n".join(session.screen.display)
        session.press(ESC, lambda: session.shows("PRINT THE REPORT") and "SELECT" in session.row(23), "the menu")
        session.press(b"x", lambda: "PANTRIX 1.0" in session.row(0), "the menu program", timeout=30)
        session.press(ESC, lambda: session.child.poll() is not None, "the end")
        return page, told


@unittest.skipUnless(os.geteuid() == 0 and shutil.which("setpriv"), "running as another user needs root and setpriv")
class ReadOnlyUserTest(ReadersTest):
    as_user = READER

    def setUp(self):
        super().setUp()
        os.chmod(self.folder, 0o755)  # the table's folder and files are root's, 0644: readable only
        self.before = files_of(self.folder)

    def tearDown(self):
        self.assertEqual(files_of(self.folder), self.before, "the table's folder as it was")

    def test_dump_and_export_read_the_table(self):
        dumped = self.run_tool(SUITE.xbtool, "dump", "RECIPES.DBF", "RECIPES2.NTX")
        self.assertEqual((dumped.returncode, dumped.stderr), (0, b""))
        self.assertEqual(len(dumped.stdout.splitlines()), 35)
        exported = self.run_tool(SUITE.program("recipes"), "--export", os.path.join(self.mine, "all.mmf"))
        self.assertEqual(exported.returncode, 0, exported.stderr)
        self.assertTrue(exported.stdout.startswith(b"35 recipes written to "))

    def test_inquire_and_the_report_on_the_screen_read_the_table(self):
        shown, told = self.inquire("Banana Bread")
        self.assertIn("Banana Bread", shown)
        self.assertEqual(told, [])
        page, told = self.report_on_the_screen()
        self.assertIn("PANTRIX RECIPES", page)
        self.assertIn("Page   1", page)
        self.assertEqual(told, [])

    def test_a_write_is_refused_with_its_reason(self):
        reindexed = self.run_tool(SUITE.xbtool, "reindex", "RECIPES.DBF", "RECIPES1.NTX")
        self.assertEqual((reindexed.returncode, reindexed.stderr),
                         (1, b"xbtool: reindex: RECIPES.DBF: may not be written: Permission denied\n"))
        session = self.start("recipes")
        session.wait_for(lambda: editor_ready(session), "the editor", timeout=30)
        session.press(b"a", lambda: "F10 Store" in session.row(23), "a new recipe's form")
        os.write(session.master, ENTER + b"Toast" + ENTER)
        session.press(F10, lambda: session.shows("CR to Continue"), "the refusal")
        self.assertEqual(session.row(23).split("CR to Continue")[0].strip(),
                         "RECIPES.DBF may not be written: Permission denied")


class DamagedTableTest(ReadersTest):
    """The table damaged two ways, read by each reader; nothing changes."""

    def cut_short(self):
        """The data file loses its last 18 of 35 records; the header and
        the indexes still count and name them."""
        data = os.path.join(self.folder, "RECIPES.DBF")
        with open(data, "rb") as f:
            head = f.read(12)
        header_length = head[8] | head[9] << 8
        record_length = head[10] | head[11] << 8
        os.truncate(data, header_length + 17 * record_length)
        return ["Damaged: RECIPES.DBF cut short: 17 records of 35"]

    def index_of_other_records(self):
        """RECIPES2.NTX, the name index, is that of a table of the first ten
        recipes only."""
        other = os.path.join(self.folder, "..", "other")
        os.makedirs(other)
        with open(os.path.join(SUITE.source, "data", "demo", "recipes.tsv"), "rb") as f:
            rows = f.read().splitlines(keepends=True)
        with open(os.path.join(other, "ten.tsv"), "wb") as f:
            f.writelines(rows[:10])
        subprocess.run([SUITE.xbtool, "load", os.path.join(SUITE.source, "data", "demo", "recipes.schema"),
                        os.path.join(other, "ten.tsv"), os.path.join(other, "RECIPES.DBF")], check=True,
                       stdout=subprocess.DEVNULL)
        shutil.copy(os.path.join(other, "RECIPES2.NTX"), os.path.join(self.folder, "RECIPES2.NTX"))
        return ["Damaged: RECIPES2.NTX does not agree with RECIPES.DBF"]

    def test_every_reader_tells_the_damage_and_changes_no_byte(self):
        mend = "Mend it with: xbtool reindex RECIPES.DBF RECIPES?.NTX"
        for damage in (self.cut_short, self.index_of_other_records):
            with self.subTest(damage.__name__):
                self.folder = SUITE.prepare(os.path.join(self.mine, "..", damage.__name__))
                told = damage()
                before = files_of(self.folder)

                dumped = self.run_tool(SUITE.xbtool, "dump", "RECIPES.DBF", "RECIPES2.NTX")
                self.assertEqual(dumped.returncode, 1)
                self.assertIn(b"xbtool: dump: RECIPES.DBF: mend it with: xbtool reindex", dumped.stderr)
                exported = self.run_tool(SUITE.program("recipes"), "--export", os.path.join(self.mine, "all.mmf"))
                self.assertEqual(exported.stderr.decode().splitlines(),
                                 [f"recipes: {line}" for line in told + [mend]])
                self.assertEqual(files_of(self.folder), before, "after the dump and the export")

                _, on_the_way = self.inquire("a recipe")
                self.assertEqual(on_the_way, told + [mend])
                _, on_the_way = self.report_on_the_screen()
                self.assertEqual(on_the_way, told + [mend])
                before = {name: content for name, content in before.items()}
                after = files_of(self.folder)
                for name in TABLE:
                    self.assertEqual(after[name], before[name], name)
                self.assertEqual(sorted(n for n in after if n not in before and not n.endswith((".hlp", ".ndx"))),
                                 [], "no file made but the help pairs the programs put in")


if __name__ == "__main__":
    SUITE = Suite(sys.argv[1], sys.argv[2])
    del sys.argv[1:]
    unittest.main(verbosity=2)

"""The files the programs write, on a machine shared with other users and
other programs: each output written aside and renamed over the old one
(the recipe export, the grocery list, the report on disk, xbtool load and
pack) keeps a symbolic link a link and gives the file it leads to the new
content, keeps the mode (and, as root, the owner and group), and never turns
a pipe or a device into a plain file: a text output is written into it, a
table refused. An output of which nothing was made leaves the old file as
it was. A report of 32,800 recipes numbers its last page 32800.

    test_honest_files.py BUILD_DIRECTORY SOURCE_DIRECTORY
"""
import os
import stat
import subprocess
import sys
import tempfile
import threading
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from suite_programs import ENTER, SAMPLE_LIST, TABLE, Suite, menu_ready, report_ready, shop_ready  # noqa: E402

SUITE = None
AS_ROOT = os.geteuid() == 0


def read(path):
    with open(path, "rb") as f:
        return f.read()


# The text outputs: how each is written under a name in the data directory,
# and how its content is known. Each writer returns what the program said.
def write_export(folder, name):
    done = subprocess.run([SUITE.program("recipes"), "--export", name], cwd=folder, stdin=subprocess.DEVNULL,
                          capture_output=True, timeout=60)
    return done.stderr.decode()


def write_list(folder, name):
    """shop NAME, eXit at once: no note, no printing; back in the menu. A
    message on the way (the list could not be written, the table cannot be
    opened) ends the walk: what the screen shows then."""
    session = SUITE.start(["shop", name], folder)
    told = ("could not be written", "CR to Continue")
    answers = {"could not be written": ENTER, "CR to Continue": ENTER}
    steps = [(None, lambda: shop_ready(session), "the grocery list program"),
             (b"x", lambda: session.shows("Tap Enter on a blank line to exit."), "the notes"),
             (ENTER, lambda: session.shows("(X) to eXit"), "the print offer"),
             (b"x" + ENTER, lambda: menu_ready(session), "the menu")]
    try:
        for keys, arrived, what in steps:
            if keys:
                os.write(session.master, keys)
            session.wait_for(lambda: arrived() or any(session.shows(t) for t in told), what, timeout=30)
            said = [t for t in told if session.shows(t)]
            if said:
                # Answered, the program goes on to the menu, its list dropped.
                screen = "\n".join(session.screen.display)
                session.press(answers[said[0]], lambda: menu_ready(session), "the menu", timeout=30)
                return screen
        return "\n".join(session.screen.display)
    finally:
        session.close()


def write_report(folder, name):
    """dishbook: Print the report, to Disk, under `name` (up to 8 characters)."""
    session = SUITE.start(["dishbook"], folder)
    try:
        session.wait_for(lambda: report_ready(session), "the report program", timeout=30)
        legend = session.row(23)
        session.press(b"p", lambda: session.shows("│ Output │"), "the destination window")
        session.press(b"d", lambda: session.shows("Output File Name"), "the name window")
        os.write(session.master, name.encode() + ENTER)
        back = lambda: not session.shows("Output File Name") and session.row(23) == legend  # noqa: E731
        said = ""
        while True:
            session.wait_for(lambda: session.shows("CR to Continue") or back(), "the menu after the report, or a "
                             "message", timeout=60)
            if not session.shows("CR to Continue"):
                return said
            said += "\n".join(session.screen.display)
            session.press(ENTER, lambda: not session.shows("CR to Continue"), "the message gone")
    finally:
        session.close()


TEXT_OUTPUTS = [
    # (what, writer, the name it writes under, the name on disk, how its content begins)
    ("the export", write_export, "export.mmf", "export.mmf", b"MMMMM"),
    ("the grocery list", write_list, "party.lst", "party.lst", SAMPLE_LIST[:34]),
    ("the report", write_report, "out", "OUT.TXT", b"\r\n" + b" " * 33 + b"PANTRIX RECIPES"),
]


def xbtool(*words, cwd):
    return subprocess.run([SUITE.xbtool, *words], cwd=cwd, stdin=subprocess.DEVNULL, capture_output=True, timeout=60)


def demo(name):
    return os.path.join(SUITE.source, "data", "demo", name)


class FolderTest(unittest.TestCase):
    def setUp(self):
        scratch = tempfile.TemporaryDirectory()
        self.addCleanup(scratch.cleanup)
        self.folder = SUITE.prepare(os.path.join(scratch.name, "data"))
        self.elsewhere = os.path.join(scratch.name, "elsewhere")
        os.makedirs(self.elsewhere)

    def path(self, name):
        return os.path.join(self.folder, name)


class TextOutputTest(FolderTest):
    def test_a_link_stays_a_link_and_the_file_it_leads_to_gets_the_output(self):
        for what, writer, name, on_disk, begins in TEXT_OUTPUTS:
            with self.subTest(what):
                target = os.path.join(self.elsewhere, on_disk)
                with open(target, "wb") as f:
                    f.write(b"old\r\n")
                os.symlink(target, self.path(on_disk))
                writer(self.folder, name)
                self.assertTrue(os.path.islink(self.path(on_disk)))
                self.assertTrue(read(target).startswith(begins), read(target)[:80])
                self.assertEqual(os.listdir(self.elsewhere).count(on_disk), 1)
                self.assertEqual([n for n in os.listdir(self.elsewhere) if n.startswith(".")], [])

    def test_the_mode_and_as_root_the_owner_and_group_stay(self):
        for what, writer, name, on_disk, begins in TEXT_OUTPUTS:
            with self.subTest(what):
                with open(self.path(on_disk), "wb") as f:
                    f.write(b"old\r\n")
                os.chmod(self.path(on_disk), 0o600)
                if AS_ROOT:
                    os.chown(self.path(on_disk), 4321, 8765)
                    os.chmod(self.path(on_disk), 0o664)
                writer(self.folder, name)
                about = os.stat(self.path(on_disk))
                self.assertTrue(read(self.path(on_disk)).startswith(begins))
                self.assertEqual(stat.S_IMODE(about.st_mode), 0o664 if AS_ROOT else 0o600)
                if AS_ROOT:
                    self.assertEqual((about.st_uid, about.st_gid), (4321, 8765))

    def test_a_pipe_gets_the_output_and_stays_a_pipe(self):
        for what, writer, name, on_disk, begins in TEXT_OUTPUTS:
            with self.subTest(what):
                os.mkfifo(self.path(on_disk))
                received = []
                reader = threading.Thread(target=lambda: received.append(read(self.path(on_disk))), daemon=True)
                reader.start()
                try:
                    writer(self.folder, name)
                finally:
                    reader.join(timeout=30)
                    if reader.is_alive():  # nothing was written: the reader let go
                        os.close(os.open(self.path(on_disk), os.O_WRONLY | os.O_NONBLOCK))
                self.assertTrue(stat.S_ISFIFO(os.lstat(self.path(on_disk)).st_mode))
                self.assertTrue(received and received[0].startswith(begins), received)
                os.remove(self.path(on_disk))

    @unittest.skipUnless(AS_ROOT, "making device nodes needs root")
    def test_a_device_gets_the_output_and_stays_a_device(self):
        for what, writer, name, on_disk, begins in TEXT_OUTPUTS:
            with self.subTest(what):
                # A full device (as /dev/full): the write fails, told, and
                # the node stays; a null device takes it all.
                os.mknod(self.path(on_disk), 0o666 | stat.S_IFCHR, os.makedev(1, 7))
                said = writer(self.folder, name)
                self.assertIn("No space left on device", said)
                self.assertTrue(stat.S_ISCHR(os.lstat(self.path(on_disk)).st_mode))
                os.remove(self.path(on_disk))
                os.mknod(self.path(on_disk), 0o666 | stat.S_IFCHR, os.makedev(1, 3))
                writer(self.folder, name)
                self.assertTrue(stat.S_ISCHR(os.lstat(self.path(on_disk)).st_mode))
                os.remove(self.path(on_disk))

    def test_nothing_made_leaves_the_old_file(self):
        # The recipe table cannot be opened (a folder stands in its place):
        # the report and the list were never made.
        for name in TABLE:
            os.remove(self.path(name))
        os.makedirs(self.path("RECIPES.DBF"))
        with open(self.path("OUT.TXT"), "wb") as f:
            f.write(b"the report before\r\n")
        write_report(self.folder, "out")
        self.assertEqual(read(self.path("OUT.TXT")), b"the report before\r\n")
        said = write_list(self.folder, "grocery.lst")
        self.assertIn("RECIPES.DBF cannot be opened: it is a folder", said)
        self.assertEqual(read(self.path("grocery.lst")), SAMPLE_LIST)
        self.assertEqual([n for n in os.listdir(self.folder) if n.startswith(".")], [])


class TableOutputTest(FolderTest):
    """xbtool load makes OUT.DBF and its indexes afresh; xbtool pack
    rewrites a table and its indexes."""

    def load(self, out="OUT.DBF"):
        return xbtool("load", demo("recipes.schema"), demo("recipes.tsv"), out, cwd=self.folder)

    def pack(self):
        return xbtool("pack", *TABLE, cwd=self.folder)

    def test_links_stay_links_and_the_files_they_lead_to_are_replaced(self):
        for name in TABLE:
            os.rename(self.path(name), os.path.join(self.elsewhere, name))
            os.symlink(os.path.join(self.elsewhere, name), self.path(name))
        self.assertEqual(self.pack().returncode, 0)
        # A load through the link: the indexes are put beside the table.
        self.assertEqual(self.load("RECIPES.DBF").returncode, 0)
        for name in TABLE:
            self.assertTrue(os.path.islink(self.path(name)), name)
        self.assertEqual(sorted(os.listdir(self.elsewhere)), sorted(TABLE))
        checked = xbtool("check", *TABLE, cwd=self.folder)
        self.assertEqual((checked.returncode, checked.stdout), (0, b"clean\n"), checked.stderr)

    def test_the_mode_and_as_root_the_owner_and_group_stay(self):
        for name in TABLE:
            os.chmod(self.path(name), 0o640)
            if AS_ROOT:
                os.chown(self.path(name), 4321, 8765)
        self.assertEqual(self.pack().returncode, 0)
        self.assertEqual(self.load("RECIPES.DBF").returncode, 0)
        for name in TABLE:
            about = os.stat(self.path(name))
            self.assertEqual(stat.S_IMODE(about.st_mode), 0o640, name)
            if AS_ROOT:
                self.assertEqual((about.st_uid, about.st_gid), (4321, 8765), name)
        # A new table's indexes are as open as its data file.
        self.assertEqual(self.load().returncode, 0)
        modes = {stat.S_IMODE(os.stat(self.path(n)).st_mode) for n in os.listdir(self.folder) if n.endswith(".NTX")}
        self.assertEqual(modes, {0o640}, "the indexes already there keep theirs, and so the schema's new ones")

    def test_a_pipe_or_a_device_is_refused_and_stays(self):
        kinds = [("a pipe", lambda path: os.mkfifo(path), stat.S_ISFIFO)]
        if AS_ROOT:
            kinds.append(("a device", lambda path: os.mknod(path, 0o666 | stat.S_IFCHR, os.makedev(1, 3)),
                          stat.S_ISCHR))
        for what, make, kind in kinds:
            with self.subTest(what):
                make(self.path("OUT.DBF"))
                loaded = self.load()
                self.assertEqual(loaded.returncode, 1)
                self.assertEqual(loaded.stderr, b"xbtool: load: OUT.DBF: not a regular file\n")
                self.assertTrue(kind(os.lstat(self.path("OUT.DBF")).st_mode))
                os.remove(self.path("OUT.DBF"))
                self.assertEqual([n for n in os.listdir(self.folder) if n.startswith("OUT")], [])


class LongReportTest(unittest.TestCase):
    def test_a_report_of_32800_recipes_ends_on_page_32800(self):
        with tempfile.TemporaryDirectory() as folder:
            rows = os.path.join(folder, "rows.tsv")
            with open(rows, "w") as f:
                f.writelines(f"{k % 1000}\tRecipe {k}\tCategory {k % 7}\tFlour, 1 cup\n" for k in range(32800))
            self.assertEqual(xbtool("load", demo("recipes.schema"), rows, "RECIPES.DBF", cwd=folder).returncode, 0)
            write_report(folder, "long")
            report = read(os.path.join(folder, "LONG.TXT"))
            pages = report.split(b"\r\n")[2::66]
            self.assertEqual(len(pages), 32800)
            for number in (1, 32767, 32768, 32800):
                self.assertTrue(pages[number - 1].endswith(b"Page %3d" % number), pages[number - 1])


if __name__ == "__main__":
    SUITE = Suite(sys.argv[1], sys.argv[2])
    del sys.argv[1:]
    unittest.main(verbosity=2)

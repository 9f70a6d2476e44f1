"""The command-line manners of every program and tool, run without a
terminal (standard streams are pipes): --help prints a usage on standard
output with exit status 0, --version the suite's version, an unknown option
is told on standard error with exit status 2 and nothing on standard output.
helpdump takes a base name or the name of either file of the pair. What is
written on a standard output that takes nothing (/dev/full) is a write
error, told, with exit status 1 (2 for recipes --find, as grep ends).

    test_command_lines.py VERSION HELP_PAIR_BASE PROGRAM...
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

VERSION = None
PAIR = None
PROGRAMS = []


def run(*words, cwd=None):
    return subprocess.run(list(words), stdin=subprocess.DEVNULL, capture_output=True, timeout=30, cwd=cwd)


def run_into_full_device(*words, cwd=None):
    """`words` run with standard output on /dev/full: (exit status, standard error)."""
    with open("/dev/full", "wb") as full:
        done = subprocess.run(list(words), stdin=subprocess.DEVNULL, stdout=full, stderr=subprocess.PIPE,
                              timeout=30, cwd=cwd)
    return done.returncode, done.stderr


def tool(name):
    return next(path for path in PROGRAMS if os.path.basename(path) == name)


class MannersTest(unittest.TestCase):
    def each_program(self):
        for path in PROGRAMS:
            name = os.path.basename(path)
            with self.subTest(program=name):
                yield path, name

    def test_help_and_version_on_standard_output(self):
        for path, name in self.each_program():
            shown = run(path, "--help")
            self.assertEqual(shown.returncode, 0)
            self.assertTrue(shown.stdout.startswith(b"Usage: " + name.encode() + b" "), shown.stdout[:60])
            self.assertIn(b"--version", shown.stdout)
            self.assertEqual(shown.stderr, b"")
            version = run(path, "--version")
            self.assertEqual((version.returncode, version.stdout, version.stderr),
                             (0, f"{name} {VERSION}\n".encode(), b""))

    def test_unknown_options_are_errors_with_status_two(self):
        for path, name in self.each_program():
            for option in ("--no-such-option", "-Z"):
                refused = run(path, option)
                self.assertEqual(refused.returncode, 2, option)
                self.assertEqual(refused.stdout, b"", option)
                self.assertIn(f"{name}: unknown option {option}\n".encode(), refused.stderr)

    def test_programs_without_operands_refuse_one(self):
        for path, name in self.each_program():
            if name in ("pantrix", "dishbook"):
                refused = run(path, "grocery.lst")
                self.assertEqual((refused.returncode, refused.stdout), (2, b""))
                self.assertIn(name.encode() + b": takes no arguments", refused.stderr)
            elif name == "shop":
                refused = run(path, "one.lst", "two.lst")
                self.assertEqual((refused.returncode, refused.stdout), (2, b""))
                self.assertIn(b"shop: too many arguments", refused.stderr)
            elif name == "tagsheet":
                refused = run(path, "-s", "-f", "a:")
                self.assertEqual((refused.returncode, refused.stdout), (2, b""))
                self.assertIn(b"-f needs the file name", refused.stderr)

    @unittest.skipUnless(os.path.exists("/dev/full"), "no /dev/full on this machine")
    def test_a_standard_output_that_takes_nothing_is_a_write_error(self):
        lost = b": write error: No space left on device\n"
        for path, name in self.each_program():
            for option in ("--help", "--version"):
                self.assertEqual(run_into_full_device(path, option), (1, name.encode() + lost), option)
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, "t.schema"), "w") as f:
                f.write("field NAME C 10\nindex T1.NTX NAME\n")
            with open(os.path.join(folder, "t.tsv"), "w") as f:
                f.write("".join(f"name {k}\n" for k in range(2000)))
            xbtool = tool("xbtool")
            self.assertEqual(run(xbtool, "load", "t.schema", "t.tsv", "T.DBF", cwd=folder).returncode, 0)
            for pair in ("pantrix.hlp", "pantrix.ndx"):
                shutil.copy(PAIR + pair[7:], os.path.join(folder, pair))
            for words in ((xbtool, "dump", "T.DBF"), (xbtool, "dump", "T.DBF", "T1.NTX"),
                          (xbtool, "check", "T.DBF", "T1.NTX"), (tool("helpdump"), "pantrix")):
                self.assertEqual(run_into_full_device(*words, cwd=folder),
                                 (1, os.path.basename(words[0]).encode() + lost), words[1:])
            # A search whose lines did not arrive is trouble (2), never "nothing found" (1).
            with open(os.path.join(folder, "toast.mmf"), "w") as f:
                f.write("MMMMM----- Recipe via Meal-Master (tm) v8.05\n\n      Title: Toast\n Categories: Breads\n"
                        "      Yield: 1 serving\n\n      1    slice bread\n\n  Toast it.\n\nMMMMM\n")
            recipes = tool("recipes")
            self.assertEqual(run(recipes, "--import", "toast.mmf", cwd=folder).returncode, 0)
            self.assertEqual(run_into_full_device(recipes, "--find", "toast", cwd=folder), (2, b"recipes" + lost))

    def test_tagsheet_lists_into_a_file_without_a_terminal_and_refuses_what_it_cannot_do(self):
        tagsheet = tool("tagsheet")
        with tempfile.TemporaryDirectory() as folder:
            for name in ("disk/A.TXT", "disk/B.COM", "-name/X.TXT", "--help/Z.TXT", "locked/Y.TXT"):
                os.makedirs(os.path.join(folder, os.path.dirname(name)), exist_ok=True)
                open(os.path.join(folder, name), "w").close()
            os.chmod(os.path.join(folder, "locked"), 0o700)

            def listed(*words):
                done = run(tagsheet, *words, cwd=folder)
                with open(os.path.join(folder, "OUT.TXT"), "rb") as f:
                    text = f.read()
                os.remove(os.path.join(folder, "OUT.TXT"))
                return done.returncode, done.stderr, text

            status, told, text = listed("-fOUT.TXT", "disk")
            self.assertEqual((status, told), (0, b""))
            self.assertIn(b" A       .txt   B       .com   \r\n  2 files  as of", text)
            # After "--" a word is the target, whatever it begins with.
            for target, listed_file in (("-name", b" X       .txt"), ("--help", b" Z       .txt")):
                status, told, text = listed("-fOUT.TXT", "--", target)
                self.assertEqual((status, told), (0, b""), target)
                self.assertIn(listed_file, text)
            for words, status, told in (
                    (("a", "b", "c"), 2, b"tagsheet: one directory and file pattern at most, not also b\n"),
                    (("-fOUT.TXT", "nowhere/*.*"), 1, b"tagsheet: cannot list 'nowhere/*.*': Path not found\n"),
                    (("-s", "disk"), 1, b"tagsheet: no terminal"),
            ):
                done = run(tagsheet, *words, cwd=folder)
                self.assertEqual(done.returncode, status, words)
                self.assertTrue(done.stderr.startswith(told), done.stderr)
            self.assertEqual(sorted(os.listdir(folder)), ["--help", "-name", "disk", "locked"], "no work file left")

    @unittest.skipUnless(os.geteuid() == 0, "running as another user (setpriv) needs root")
    def test_tagsheet_tells_a_folder_it_may_not_read(self):
        with tempfile.TemporaryDirectory() as folder:
            os.chmod(folder, 0o777)
            os.makedirs(os.path.join(folder, "locked"), mode=0o700)
            done = subprocess.run(["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", tool("tagsheet"),
                                   "-fOUT.TXT", "locked"], cwd=folder, stdin=subprocess.DEVNULL,
                                  capture_output=True, timeout=30)
            self.assertEqual((done.returncode, done.stderr), (1, b"tagsheet: cannot list 'locked': Permission denied\n"))
            self.assertEqual(os.listdir(folder), ["locked"], "no work file left")

    def test_helpdump_takes_a_base_name_or_a_file_name(self):
        helpdump = tool("helpdump")
        with tempfile.TemporaryDirectory() as folder:
            for extension in (".hlp", ".ndx"):
                shutil.copy(PAIR + extension, os.path.join(folder, "Pantrix" + extension.upper()))
            shown = [run(helpdump, word, cwd=folder) for word in
                     ("pantrix", "PANTRIX.HLP", "pantrix.ndx", os.path.join(folder, "pantrix.Hlp"))]
            for result in shown:
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(result.stdout, shown[0].stdout)
            self.assertTrue(shown[0].stdout.endswith(b"no findings\n"))
            pair = run(helpdump, "Pantrix.HLP", "Pantrix.NDX", cwd=folder)
            self.assertEqual(pair.stdout, shown[0].stdout)
            missing = run(helpdump, "other.hlp", cwd=folder)
            self.assertEqual(missing.returncode, 2)
            self.assertEqual(b"helpdump: cannot read other.hlp: No such file or directory\n", missing.stderr)


if __name__ == "__main__":
    VERSION = sys.argv[1]
    PAIR = sys.argv[2]
    PROGRAMS = sys.argv[3:]
    del sys.argv[1:]
    unittest.main(verbosity=2)

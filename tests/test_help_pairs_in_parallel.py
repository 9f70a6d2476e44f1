"""The help pairs built at the same time into one folder, as a parallel build
makes them, are the pairs built one at a time, every time: no build reads or
removes another's files. A pair built again takes the place of the old one
as the suite's files are found: whatever the case of its names, and through
symbolic links to the files they end at, the links kept.

Usage: test_help_pairs_in_parallel.py HELPBUILD SOURCE...
"""

import os
import subprocess
import sys
import tempfile
import unittest

HELPBUILD = ""
SOURCES = []
ROUNDS = 40


def pair_of(folder, base, extensions=(".hlp", ".ndx")):
    with open(os.path.join(folder, base + extensions[0]), "rb") as text, \
            open(os.path.join(folder, base + extensions[1]), "rb") as index:
        return text.read(), index.read()


def base_of(source):
    return os.path.splitext(os.path.basename(source))[0]


class HelpPairsInParallel(unittest.TestCase):
    def test_pairs_built_at_once_are_the_pairs_built_one_at_a_time(self):
        with tempfile.TemporaryDirectory() as scratch:
            alone = os.path.join(scratch, "alone")
            os.mkdir(alone)
            for source in SOURCES:
                subprocess.run([HELPBUILD, source, os.path.join(alone, base_of(source))], check=True)
            expected = {base_of(source): pair_of(alone, base_of(source)) for source in SOURCES}
            for round_number in range(ROUNDS):
                together = os.path.join(scratch, "together-%d" % round_number)
                os.mkdir(together)
                builds = [
                    subprocess.Popen([HELPBUILD, source, os.path.join(together, base_of(source))],
                                     stderr=subprocess.PIPE)
                    for source in SOURCES
                ]
                for source, build in zip(SOURCES, builds):
                    _, errors = build.communicate()
                    self.assertEqual(build.returncode, 0, "round %d, %s: %s" % (round_number, source, errors))
                for base, pair in expected.items():
                    self.assertEqual(pair_of(together, base), pair, "round %d: the pair %s" % (round_number, base))
                self.assertEqual(sorted(os.listdir(together)),
                                 sorted(base + extension for base in expected for extension in (".hlp", ".ndx")),
                                 "round %d: nothing else is left" % round_number)


class HelpPairInPlace(unittest.TestCase):
    def setUp(self):
        scratch = tempfile.TemporaryDirectory()
        self.addCleanup(scratch.cleanup)
        self.folder = scratch.name
        self.source = SOURCES[0]
        alone = os.path.join(self.folder, "alone")
        os.mkdir(alone)
        subprocess.run([HELPBUILD, self.source, os.path.join(alone, "built")], check=True)
        self.expected = pair_of(alone, "built")

    def build(self, base):
        built = subprocess.run([HELPBUILD, self.source, base], capture_output=True)
        self.assertEqual((built.returncode, built.stderr), (0, b""))

    def test_an_old_pair_whatever_its_case_is_replaced_not_left_beside(self):
        for name in ("BUILT.HLP", "BUILT.NDX"):
            with open(os.path.join(self.folder, name), "wb") as f:
                f.write(b"old")
        self.build(os.path.join(self.folder, "built"))
        self.assertEqual(sorted(os.listdir(self.folder)), ["BUILT.HLP", "BUILT.NDX", "alone"])
        self.assertEqual(pair_of(self.folder, "BUILT", (".HLP", ".NDX")), self.expected)

    def test_a_pair_reached_through_links_is_built_where_they_end(self):
        shared = os.path.join(self.folder, "shared")
        os.mkdir(shared)
        for extension in (".hlp", ".ndx"):
            with open(os.path.join(shared, "pair" + extension), "wb") as f:
                f.write(b"old")
            os.symlink(os.path.join("shared", "pair" + extension), os.path.join(self.folder, "built" + extension))
        self.build(os.path.join(self.folder, "built"))
        for extension in (".hlp", ".ndx"):
            self.assertTrue(os.path.islink(os.path.join(self.folder, "built" + extension)), extension)
        self.assertEqual(pair_of(shared, "pair"), self.expected)
        self.assertEqual(sorted(os.listdir(shared)), ["pair.hlp", "pair.ndx"])


if __name__ == "__main__":
    HELPBUILD = sys.argv[1]
    SOURCES = sys.argv[2:]
    unittest.main(argv=sys.argv[:1])

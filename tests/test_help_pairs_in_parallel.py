"""The help pairs built at the same time into one folder, as a parallel build
makes them, are the pairs built one at a time, every time: no build reads or
removes another's files.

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


def pair_of(folder, base):
    with open(os.path.join(folder, base + ".hlp"), "rb") as text, open(os.path.join(folder, base + ".ndx"), "rb") as index:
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


if __name__ == "__main__":
    HELPBUILD = sys.argv[1]
    SOURCES = sys.argv[2:]
    unittest.main(argv=sys.argv[:1])

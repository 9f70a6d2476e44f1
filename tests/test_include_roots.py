#!/usr/bin/env python3
"""The include roots of the libraries, tried with the compiler: a file of a
library is compiled as its library compiles it (the command the build
recorded in compile_commands.json), with one include added, and must
compile or fail as each case says. A library reaches the public headers of
what it links and its own private ones; another library's private header,
or a header of a library it does not link, is not found.

Usage: test_include_roots.py BUILD_DIR
"""

import json
import re
import shlex
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

BUILD = Path(sys.argv.pop(1) if len(sys.argv) > 1 else "build").resolve()
SOURCE = Path(__file__).resolve().parent.parent

# (case, a source file of the compiling library, the include, compiles)
CASES = [
    ("a public header of a linked library", "data/recipe_screen/recipe_frame.cpp", "data/table/recipe_table.h", True),
    ("a private header of its own library", "data/table/open_tables.cpp", "data/table/table_internal.h", True),
    ("a private header of a linked library", "data/recipe_screen/recipe_frame.cpp", "data/table/table_internal.h",
     False),
    ("a header of a library not linked", "platform/files/whole_file.cpp", "xbase/table/table.h", False),
    ("a header of a higher library of its layer", "platform/files/whole_file.cpp", "platform/video/display.h", False),
    ("a fake, from a production library", "platform/devices/system_printer.cpp", "platform/testing/fake_printer.h",
     False),
]


def compile_command(source: str) -> tuple[list[str], str]:
    entries = json.loads((BUILD / "compile_commands.json").read_text())
    for entry in entries:
        if Path(entry["file"]).resolve() == (SOURCE / source).resolve():
            return shlex.split(entry["command"]), entry["directory"]
    raise LookupError(f"{source} is not in compile_commands.json")


class IncludeRootsTest(unittest.TestCase):
    def test_cases(self):
        for case, source, header, compiles in CASES:
            with self.subTest(case), tempfile.TemporaryDirectory() as folder:
                command, directory = compile_command(source)
                probe = Path(folder) / Path(source).name
                probe.write_text(f'#include "{header}"\n')
                # The probe stands where the source stood in the command, and
                # nothing is written but its object in the scratch folder.
                at = command.index("-c") + 1
                command[at] = str(probe)
                out = command.index("-o") + 1
                command[out] = str(Path(folder) / "probe.o")
                command = [word for i, word in enumerate(command)
                           if word not in ("-MD",) and not (i > 0 and command[i - 1] in ("-MT", "-MF"))
                           and word not in ("-MT", "-MF")]
                run = subprocess.run(command, cwd=directory, capture_output=True, text=True)
                if compiles:
                    self.assertEqual(run.returncode, 0, run.stderr)
                else:
                    self.assertNotEqual(run.returncode, 0, f"{header} compiled from {source}")
                    # gcc says "No such file or directory", clang "file not found".
                    self.assertRegex(run.stderr, re.escape(header) + r"['\"]?:? (No such file|file not found)")


if __name__ == "__main__":
    unittest.main()

#!/usr/bin/env python3
"""The layer check on a small source tree shaped like the suite's: each case
adds one include (or one link) and says whether the check must refuse it."""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

CHECK = Path(__file__).with_name("layer_check.py")

# name, kind, folder, sources, links: the suite's layers in small.
TARGETS = [
    ("platform_files", "STATIC_LIBRARY", "platform/files", ["file_system.cpp"], []),
    ("platform_video", "STATIC_LIBRARY", "platform/video", ["video.cpp"], ["platform_files"]),
    ("platform_testing", "STATIC_LIBRARY", "platform/testing", ["fake_printer.cpp"], ["platform_files"]),
    ("xbase_table", "STATIC_LIBRARY", "xbase/table", ["table.cpp"], ["platform_files"]),
    ("runtime_core", "STATIC_LIBRARY", "runtime/core", ["memory.cpp"], []),
    ("screen_core", "STATIC_LIBRARY", "screen/core", ["window_stack.cpp"], ["platform_video", "runtime_core"]),
    ("runtime_services", "STATIC_LIBRARY", "runtime/services", ["message_line.cpp"], ["screen_core"]),
    ("screen_widgets", "STATIC_LIBRARY", "screen/widgets", ["field_entry.cpp"], ["runtime_services"]),
    ("help_store", "STATIC_LIBRARY", "help/store", ["help_globals.cpp"], ["screen_widgets"]),
    ("data_table", "STATIC_LIBRARY", "data/table", ["table_access.cpp"], ["xbase_table", "screen_widgets"]),
    ("data_tests", "EXECUTABLE", "data/tests", ["table_test.cpp"], ["data_table", "platform_testing"]),
    ("menu_program", "STATIC_LIBRARY", "menu", ["main_menu.cpp"], ["help_store", "data_table"]),
    ("tagsheet", "EXECUTABLE", "tagsheet", ["main.cpp"], ["platform_video", "xbase_table"]),
]
LAYERS = ["platform", "xbase", "runtime", "screen", "help", "data"]
PROGRAMS = ["menu", "tagsheet"]

# (case, file, include added to it, extra link (target, linked) or None, refused)
CASES = [
    ("the tree as it is", None, None, None, False),
    ("a layer includes the layer below", "data/table/table_access.cpp", "xbase/table/table.h", None, False),
    ("a layer includes a higher one", "xbase/table/table.cpp", "data/table/table_access.h", None, True),
    ("a library includes one below it in its layer", "platform/video/video.cpp", "platform/files/file_system.h",
     None, False),
    ("a library includes one above it in its layer", "platform/files/file_system.cpp", "platform/video/video.h",
     None, True),
    ("the run-time services use the screen core", "runtime/services/message_line.cpp",
     "screen/core/window_stack.h", None, False),
    ("the run-time core includes the screen core", "runtime/core/memory.cpp", "screen/core/window_stack.h", None,
     True),
    ("the screen core includes the run-time services", "screen/core/window_stack.cpp",
     "runtime/services/message_line.h", None, True),
    ("a header of shared declarations is held to its library", "screen/core/window_stack.cpp",
     "help/store/help_store.h", None, True),
    ("data includes help, which it does not link", "data/table/table_access.cpp", "help/store/help_store.h", None,
     True),
    ("a test includes what its program links", "data/tests/table_test.cpp", "screen/widgets/field_entry.h", None,
     False),
    ("a test includes a fake", "data/tests/table_test.cpp", "platform/testing/fake_printer.h", None, False),
    ("a library includes a fake", "xbase/table/table.cpp", "platform/testing/fake_printer.h", None, True),
    ("a program links the fakes", None, None, ("menu_program", "platform_testing"), True),
    ("a test helper of a higher layer", "xbase/table/table.cpp", "data/tests/table_fixture.h", None, True),
    ("tagsheet includes the kit it links", "tagsheet/main.cpp", "xbase/table/table.h", None, False),
    ("tagsheet includes the run-time, which it does not link", "tagsheet/main.cpp", "runtime/core/memory.h", None,
     True),
    ("a program includes another program's header", "tagsheet/main.cpp", "menu/main_menu.h", None, True),
    ("a library links against the layer order", None, None, ("xbase_table", "data_table"), True),
]


def make_tree(root: Path, include, link) -> Path:
    headers = {"help/store/help_store.h", "data/tests/table_fixture.h"}
    for name, _kind, folder, sources, _links in TARGETS:
        for source in sources:
            stem = Path(folder) / Path(source).stem
            (root / folder).mkdir(parents=True, exist_ok=True)
            (root / f"{stem}.cpp").write_text(f'#include "{stem}.h"\n')
            (root / f"{stem}.h").write_text("#pragma once\n")
    for header in headers:
        (root / header).write_text("#pragma once\n")
    # help_store.h declares what the help library's sources define.
    (root / "help/store/help_globals.cpp").write_text(
        '#include "help/store/help_globals.h"\n#include "help/store/help_store.h"\n')
    if include:
        file, header = include
        with open(root / file, "a") as out:
            out.write(f'#include "{header}"\n')
    lines = [f"layers {';'.join(LAYERS)}", f"programs {';'.join(PROGRAMS)}"]
    for name, kind, folder, sources, links in TARGETS:
        lines.append(f"target {name} {kind} {root / folder}")
        lines += [f"source {s}" for s in sources]
        extra = [link[1]] if link and link[0] == name else []
        lines += [f"link {l}" for l in links + extra]
    listing = root / "layer_targets.txt"
    listing.write_text("\n".join(lines) + "\n")
    return listing


class LayerCheckTest(unittest.TestCase):
    def test_cases(self):
        for case, file, header, link, refused in CASES:
            with self.subTest(case), tempfile.TemporaryDirectory() as folder:
                root = Path(folder)
                listing = make_tree(root, (file, header) if file else None, link)
                run = subprocess.run([sys.executable, str(CHECK), str(root), str(listing)],
                                     capture_output=True, text=True)
                self.assertEqual(run.returncode, 1 if refused else 0, run.stdout + run.stderr)
                if refused and file:
                    self.assertIn(f'{file}:2: includes "{header}"', run.stdout)
                if refused and link:
                    self.assertRegex(run.stdout, "link in a circle or against the layer order|a library of test support")


if __name__ == "__main__":
    unittest.main()

#!/usr/bin/env python3
"""The layer check: fails on an include that goes against the layers.

Each library's headers are reached only through include roots of its own
(suite_library in the top CMakeLists), so that an include of a library the
including target does not link, or of another library's private header,
fails to compile. This check is the backstop: it also keeps the direction
of the layers where links alone would allow more, sees files no target
builds, and keeps the test-support folders out of the programs. It reads the list
the top CMakeLists writes at configure time (layer_targets.txt): the layer
folders lowest first, the program folders, and for every library and program
target its folder, sources and linked targets.

Levels, lowest first: the libraries of the layer folders in folder order.
Where two layer folders link each other both ways (runtime and screen build
four libraries that interleave), their libraries take the order their links
give. A file has the level of the library that builds it (a header that of
the library building the source of the same name beside it); a test or tool
has the level of the highest library its program links. Then:

  - a file of a layer may include only files of its own level or below;
  - a file built into targets may include a library's header only when each
    of those targets is that library or links it (tagsheet, linking only
    platform and xbase, cannot include runtime; data cannot include help);
  - a program's file may include another program folder's files not at all;
  - a layer's test-support folder (LAYER/testing: fakes, fixtures) is for
    tests only: no file of a library or program includes one of its files
    and no library or program links its library.

tests/ and bench/ stand above everything and are not checked. Prints each
fault with its file and line and exits 1 when there is one.

Usage: layer_check.py SOURCE_ROOT LAYER_TARGETS_FILE
"""

from __future__ import annotations

import re
import sys
from dataclasses import dataclass, field
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCE_SUFFIXES = {".cpp", ".cc", ".c", ".h", ".hpp"}
LIBRARY_TYPES = {"STATIC_LIBRARY", "SHARED_LIBRARY", "OBJECT_LIBRARY"}


@dataclass
class Target:
    name: str
    kind: str
    folder: Path
    sources: list[Path] = field(default_factory=list)
    links: list[str] = field(default_factory=list)

    @property
    def is_library(self) -> bool:
        return self.kind in LIBRARY_TYPES


@dataclass
class Build:
    root: Path
    layers: list[str]
    programs: list[str]
    targets: dict[str, Target]


def read_build(root: Path, listing: Path) -> Build:
    layers: list[str] = []
    programs: list[str] = []
    targets: dict[str, Target] = {}
    current: Target | None = None
    for line in listing.read_text().splitlines():
        word, _, rest = line.partition(" ")
        if word == "layers":
            layers = [name for name in rest.split(";") if name]
        elif word == "programs":
            programs = [name for name in rest.split(";") if name]
        elif word == "target":
            name, kind, folder = rest.split(" ", 2)
            current = targets[name] = Target(name, kind, Path(folder).resolve())
        elif word == "source" and current is not None and not rest.startswith("$<"):
            path = Path(rest)
            current.sources.append((path if path.is_absolute() else current.folder / path).resolve())
        elif word == "link" and current is not None:
            current.links.append(rest)
    return Build(root.resolve(), layers, programs, targets)


def top_folder(build: Build, path: Path) -> str | None:
    try:
        return path.relative_to(build.root).parts[0]
    except (ValueError, IndexError):
        return None


def is_test_support(build: Build, path: Path) -> bool:
    """Whether `path` lies in a layer's test-support folder (LAYER/testing)."""
    try:
        parts = path.relative_to(build.root).parts
    except ValueError:
        return False
    return len(parts) >= 2 and parts[1] == "testing"


def is_test_folder(build: Build, path: Path) -> bool:
    """Whether `path` lies among tests (a folder named tests) or benchmarks."""
    try:
        parts = path.relative_to(build.root).parts
    except ValueError:
        return False
    return "tests" in parts or (len(parts) > 0 and parts[0] in ("tests", "bench"))


def linked_closure(build: Build, name: str) -> set[str]:
    seen: set[str] = set()
    todo = [name]
    while todo:
        current = todo.pop()
        if current in seen or current not in build.targets:
            continue
        seen.add(current)
        todo.extend(build.targets[current].links)
    return seen


class Layering:
    """The levels of the build's layer libraries, lowest first."""

    def __init__(self, build: Build):
        self.build = build
        self.faults: list[str] = []
        self.folder_index = {name: i for i, name in enumerate(build.layers)}
        self.libraries = [
            t for t in build.targets.values()
            if t.is_library and top_folder(build, t.folder) in self.folder_index and not is_test_support(build, t.folder)
        ]
        self.level = self._order_libraries()
        self.owner: dict[Path, list[Target]] = {}
        for target in build.targets.values():
            for source in target.sources:
                self.owner.setdefault(source, []).append(target)

    def _order_libraries(self) -> dict[str, int]:
        names = {t.name for t in self.libraries}
        folder_of = {t.name: top_folder(self.build, t.folder) for t in self.libraries}
        links = {t.name: [l for l in t.links if l in names] for t in self.libraries}
        linked_folders = {(folder_of[a], folder_of[b]) for a in links for b in links[a]}
        before: dict[str, set[str]] = {name: set(links[name]) for name in names}
        for a in names:
            for b in names:
                fa, fb = folder_of[a], folder_of[b]
                both_ways = (fa, fb) in linked_folders and (fb, fa) in linked_folders
                if self.folder_index[fa] < self.folder_index[fb] and not both_ways:
                    before[b].add(a)
        order: list[str] = []
        placed: set[str] = set()
        while len(order) < len(names):
            ready = [n for n in names if n not in placed and before[n] <= placed]
            if not ready:
                stuck = sorted(n for n in names if n not in placed)
                if not self.faults:
                    self.faults.append("the layer libraries link in a circle or against the layer order: " +
                                       ", ".join(stuck))
                ready = stuck  # placed in folder order, so that the includes are still checked
            ready.sort(key=lambda n: (self.folder_index[folder_of[n]], n))
            order.append(ready[0])
            placed.add(ready[0])
        return {name: i for i, name in enumerate(order)}

    def top(self) -> int:
        return len(self.level)

    def folder_levels(self, folder: str) -> list[int]:
        return sorted(self.level[t.name] for t in self.libraries if top_folder(self.build, t.folder) == folder)

    def target_level(self, target: Target) -> int:
        if target.name in self.level:
            return self.level[target.name]
        linked = [self.level[n] for n in linked_closure(self.build, target.name) if n in self.level]
        return max(linked, default=self.top())

    def building_targets(self, path: Path) -> list[Target]:
        """The targets that build this file: for a header, those that build
        its source of the same name beside it, else the libraries of its
        folder whose own sources include it."""
        if path in self.owner:
            return self.owner[path]
        if path.suffix not in {".h", ".hpp"}:
            return []
        for suffix in (".cpp", ".cc", ".c"):
            if path.with_suffix(suffix) in self.owner:
                return self.owner[path.with_suffix(suffix)]
        return [
            t for t in self.libraries
            if t.folder == path.parent and any(
                source.parent == path.parent and path in includes_of(self.build, source) for source in t.sources)
        ]

    def library_of(self, path: Path) -> Target | None:
        """The layer library a file belongs to, if one builds it."""
        libraries = [t for t in self.building_targets(path) if t.name in self.level]
        return min(libraries, key=lambda t: self.level[t.name]) if libraries else None

    def level_of(self, path: Path, including: bool) -> int | None:
        """The level of a file of a layer folder; None elsewhere.

        A file that no target builds (a header of shared declarations, a
        test helper, a fuzz target left out of this build) has the benefit
        of the doubt within its folder: the folder's highest level when it
        includes, its lowest when it is included."""
        folder = top_folder(self.build, path)
        if folder not in self.folder_index:
            return None
        targets = self.building_targets(path)
        if targets:
            return min(self.target_level(t) for t in targets)
        levels = self.folder_levels(folder) or [self.top()]
        return levels[-1] if including else levels[0]


def resolve_include(build: Build, including: Path, name: str) -> Path | None:
    for base in (build.root, including.parent):
        candidate = (base / name).resolve()
        if candidate.is_file():
            return candidate
    return None


_includes: dict[Path, list[tuple[int, str, Path]]] = {}


def include_lines(build: Build, path: Path) -> list[tuple[int, str, Path]]:
    """The project files `path` includes: (line number, name as written, file)."""
    if path not in _includes:
        found = []
        text = path.read_text(errors="replace") if path.is_file() else ""
        for number, line in enumerate(text.splitlines(), start=1):
            match = INCLUDE.match(line)
            if match:
                included = resolve_include(build, path, match.group(1))
                if included is not None:
                    found.append((number, match.group(1), included))
        _includes[path] = found
    return _includes[path]


def includes_of(build: Build, path: Path) -> set[Path]:
    return {included for _, _, included in include_lines(build, path)}


def project_files(build: Build) -> list[Path]:
    folders = build.layers + build.programs
    files: list[Path] = []
    for folder in folders:
        top = build.root / folder
        if top.is_dir():
            files.extend(p.resolve() for p in sorted(top.rglob("*")) if p.suffix in SOURCE_SUFFIXES and p.is_file())
    return files


def check(build: Build) -> list[str]:
    layering = Layering(build)
    faults = list(layering.faults)
    level_names = {i: n for n, i in layering.level.items()}

    def describe(level: int) -> str:
        return level_names.get(level, "a program")

    for target in build.targets.values():
        if is_test_support(build, target.folder) or is_test_folder(build, target.folder):
            continue
        for name in sorted(linked_closure(build, target.name) - {target.name}):
            linked = build.targets.get(name)
            if linked is not None and is_test_support(build, linked.folder):
                faults.append(f"{target.name} links {name}, a library of test support")

    for path in project_files(build):
        folder = top_folder(build, path)
        where = path.relative_to(build.root)
        own_level = layering.level_of(path, including=True)
        builders = layering.building_targets(path)
        for number, name, included in include_lines(build, path):
            included_folder = top_folder(build, included)
            shown = f'{where}:{number}: includes "{name}"'
            if included_folder in build.programs and included_folder != folder:
                faults.append(f"{shown}, a file of the program folder {included_folder}/")
                continue
            if (is_test_support(build, included) and not is_test_support(build, path)
                    and not is_test_folder(build, path)):
                faults.append(f"{shown}, a file of test support")
                continue
            included_level = layering.level_of(included, including=False)
            if own_level is not None and included_level is not None and included_level > own_level:
                faults.append(f"{shown}, a higher layer ({describe(included_level)} above {describe(own_level)})")
                continue
            library = layering.library_of(included)
            if library is None:
                continue
            for target in builders:
                if library.name not in linked_closure(build, target.name):
                    faults.append(f"{shown} of {library.name}, which {target.name} does not link")
                    break
    return faults


def main(arguments: list[str]) -> int:
    if len(arguments) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    build = read_build(Path(arguments[0]), Path(arguments[1]))
    if not build.layers:
        print("layer check: the target list names no layers", file=sys.stderr)
        return 2
    faults = check(build)
    for fault in faults:
        print(fault)
    if faults:
        print(f"layer check: {len(faults)} include(s) against the layers")
        return 1
    print(f"layer check: {len(project_files(build))} files keep the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

"""What a power cut may leave, seen in the system calls of real commands
(traced with strace): the order of their writes, flushes (fdatasync, fsync),
renames and removals, and their failing flushes made visible.

The rules every command keeps, in the folder it works in:
  - a file is flushed since its last write before it is renamed over another;
  - when a journal is flushed after a write (a commit), every other file
    written is flushed already, but for a file the command renames another
    over afterwards (it is replaced whatever it holds; the kit writes a mark
    into it that tells its holders it is being replaced);
  - every rename is followed by a flush of its directory;
  - at the end, every file written but a journal is flushed.
And each command's own order: a load and a pack commit their journal of
renames before the first rename; a help pair's compaction removes the old
index (its commit) only with the new pair flushed, and flushes the directory
before it renames the new pair in. A flush the system refuses fails the
command with the reason.

Usage: test_disk_order.py XBTOOL HELPBUILD HELP_SOURCE
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

XBTOOL = ""
HELPBUILD = ""
HELP_SOURCE = ""

TRACED = "pwrite64,write,ftruncate,fdatasync,fsync,rename,renameat,renameat2,unlink,unlinkat"
# The traced programs may be built with AddressSanitizer, whose leak check
# cannot run under a tracer.
ENVIRONMENT = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")

FD_CALL = re.compile(r'^\d+\s+(pwrite64|write|ftruncate|fdatasync|fsync)\(\d+<([^>]*)>')
RENAME = re.compile(r'^\d+\s+rename(?:at2?)?\((?:[^,]*, )?"([^"]*)", (?:[^,]*, )?"([^"]*)"')
UNLINK = re.compile(r'^\d+\s+unlink(?:at)?\((?:[^,]*, )?"([^"]*)"')


def trace(command, folder, extra=()):
    """The calls of `command` run in `folder`: (call, path, other path), paths
    absolute, calls that failed left out; and the completed process."""
    log = os.path.join(folder, ".trace")
    ran = subprocess.run(["strace", "-f", "-y", "-qq", "-o", log, "-e", "trace=" + TRACED, *extra] + command,
                         cwd=folder, env=ENVIRONMENT, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    calls = []
    with open(log) as lines:
        for line in lines:
            if re.search(r"= -1 ", line) or "resumed>" in line:
                continue
            found = FD_CALL.match(line)
            if found:
                calls.append((found.group(1), found.group(2), None))
                continue
            found = RENAME.match(line)
            if found:
                calls.append(("rename", os.path.join(folder, found.group(1)), os.path.join(folder, found.group(2))))
                continue
            found = UNLINK.match(line)
            if found:
                calls.append(("unlink", os.path.join(folder, found.group(1)), None))
    os.remove(log)
    inside = [c for c in calls if c[1].startswith(folder + "/") or c[1] == folder]
    return inside, ran


def broken_rules(calls, folder):
    """The rules of the module's comment that `calls` break, in words."""
    broken = []
    unflushed = set()
    directory_pending = set()   # renames not yet followed by a flush of their directory
    renamed_over = {}           # file -> the calls that rename another over it
    for number, (call, _, other) in enumerate(calls):
        if call == "rename":
            renamed_over.setdefault(other, []).append(number)
    for number, (call, path, other) in enumerate(calls):
        where = "call %d (%s %s)" % (number, call, os.path.relpath(path, folder))
        if call in ("pwrite64", "write", "ftruncate"):
            unflushed.add(path)
        elif call in ("fdatasync", "fsync"):
            if path.endswith(".jnl") and path in unflushed:
                for other_file in sorted(unflushed - {path}):
                    if any(later > number for later in renamed_over.get(other_file, [])):
                        continue
                    broken.append("%s: the journal is committed with %s unflushed" % (where, other_file))
            unflushed.discard(path)
            if os.path.isdir(path) or path == folder:
                directory_pending = {p for p in directory_pending if os.path.dirname(p) != path}
        elif call == "rename":
            if path in unflushed:
                broken.append("%s: renamed in unflushed" % where)
            unflushed.discard(path)
            unflushed.discard(other)   # the file it replaced is gone
            directory_pending.add(other)
        elif call == "unlink":
            unflushed.discard(path)
    for path in sorted(directory_pending):
        broken.append("the rename to %s is never made durable by a flush of its directory" % path)
    for path in sorted(unflushed):
        if not path.endswith(".jnl"):
            broken.append("%s is left unflushed at the end" % path)
    return broken


def first(calls, call, suffix=""):
    for number, (made, path, _) in enumerate(calls):
        if made == call and path.endswith(suffix):
            return number
    return None


def commit_of(calls):
    """The call that commits a journal: its flush after a write to it."""
    written = False
    for number, (call, path, _) in enumerate(calls):
        if path.endswith(".jnl") and call in ("pwrite64", "write"):
            written = True
        if path.endswith(".jnl") and call == "fdatasync" and written:
            return number
    return None


class DiskOrder(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="disk-order-")
        with open(os.path.join(self.folder, "t.schema"), "w") as schema:
            schema.write("field NUMBER N 3 0\nfield NAME C 10\nindex T1.NTX NUMBER\nindex T2.NTX NAME\n")
        with open(os.path.join(self.folder, "rows.tsv"), "w") as rows:
            rows.writelines("%d\tname %d\n" % (n % 997, n) for n in range(300))

    def tearDown(self):
        shutil.rmtree(self.folder)

    def run_traced(self, command, extra=()):
        calls, ran = trace(command, self.folder, extra)
        self.assertEqual(ran.returncode, 0, ran.stderr.decode())
        for rule in broken_rules(calls, self.folder):
            self.fail("%s: %s" % (" ".join(command[:2]), rule))
        return calls

    def load(self):
        return self.run_traced([XBTOOL, "load", "t.schema", "rows.tsv", "T.DBF"])

    def test_a_load_commits_its_renames_after_flushing_every_new_file(self):
        calls = self.load()
        commit = commit_of(calls)
        self.assertIsNotNone(commit, "a journal of the renames")
        self.assertLess(commit, first(calls, "rename"))
        for name in ("T.DBF.new", "T1.NTX.new", "T2.NTX.new"):
            self.assertLess(first(calls, "fdatasync", name), commit, name)

    def test_a_pack_commits_its_renames_after_flushing_every_new_file(self):
        self.load()
        with open(os.path.join(self.folder, "T.DBF"), "r+b") as data:
            head = data.read(12)
            header, record = head[8] | head[9] << 8, head[10] | head[11] << 8
            for number in range(0, 300, 7):
                data.seek(header + number * record)
                data.write(b"*")
        calls = self.run_traced([XBTOOL, "pack", "T.DBF", "T1.NTX", "T2.NTX"])
        commit = commit_of(calls)
        self.assertIsNotNone(commit)
        self.assertLess(commit, first(calls, "rename"))
        self.assertEqual(sum(1 for c in calls if c[0] == "rename"), 3)

    def test_a_reindex_and_an_index_leave_every_index_flushed(self):
        self.load()
        self.run_traced([XBTOOL, "reindex", "T.DBF", "T1.NTX", "T2.NTX"])
        self.run_traced([XBTOOL, "index", "T.DBF", "T3.NTX", "NAME"])

    def test_a_help_compaction_removes_the_old_index_only_over_the_new_pair_flushed(self):
        calls = self.run_traced([HELPBUILD, HELP_SOURCE, os.path.join(self.folder, "pantrix")])
        commit = first(calls, "unlink", "/pantrix.ndx")
        self.assertIsNotNone(commit, "the compaction's commit")
        for name in ("pantrix.ohf", "pantrix.onf"):
            last_write = max(n for n, c in enumerate(calls) if c[0] == "pwrite64" and c[1].endswith(name))
            flushes = [n for n, c in enumerate(calls) if c[0] == "fdatasync" and c[1].endswith(name)]
            self.assertTrue(any(last_write < n < commit for n in flushes), name + " is flushed before the commit")
        # The compaction works where the pair is made (helpbuild's folder of
        # its own beside the pair), and the build puts the pair in place
        # only flushed, its names flushed too.
        made_in = os.path.dirname(next(c[1] for c in calls if c[0] == "fdatasync" and c[1].endswith("pantrix.ohf")))
        directory_flush = [n for n, c in enumerate(calls) if c[0] == "fsync" and c[1] == made_in]
        self.assertTrue(any(commit < n < first(calls, "rename") for n in directory_flush),
                        "the commit is durable before the new pair is renamed in")
        put_in_place = [n for n, c in enumerate(calls)
                        if c[0] == "rename" and c[1].startswith(made_in + "/") and c[2].startswith(self.folder + "/pantrix.")]
        self.assertEqual(len(put_in_place), 2, "the pair's two files put in place")
        for name in ("pantrix.hlp", "pantrix.ndx"):
            flushes = [n for n, c in enumerate(calls) if c[0] in ("fdatasync", "fsync") and c[1].endswith(name)]
            self.assertTrue(any(n < put_in_place[0] for n in flushes), name + " is flushed before it is put in place")
        self.assertTrue(any(c[0] == "fsync" and c[1] == self.folder for c in calls[put_in_place[-1]:]),
                        "the names are flushed once the pair is in place")

    def test_a_flush_the_system_refuses_fails_the_command_with_its_reason(self):
        self.load()
        cases = [
            ("fdatasync", [XBTOOL, "reindex", "T.DBF", "T1.NTX", "T2.NTX"]),
            ("fdatasync", [XBTOOL, "load", "t.schema", "rows.tsv", "U.DBF"]),
            ("fsync", [XBTOOL, "load", "t.schema", "rows.tsv", "V.DBF"]),
            ("fsync", [XBTOOL, "index", "T.DBF", "T4.NTX", "NAME"]),
        ]
        for refused, command in cases:
            with self.subTest(refused=refused, command=" ".join(command[1:])):
                _, ran = trace(command, self.folder, ["-e", "inject=%s:error=EIO" % refused])
                self.assertEqual(ran.returncode, 1)
                self.assertIn(b"Input/output error", ran.stderr)
                # A refused flush leaves at most a journal to finish at the
                # next open of a writer (a reindex; a dump only reads): the
                # table is clean then.
                subprocess.run([XBTOOL, "reindex", "T.DBF", "T1.NTX", "T2.NTX"], cwd=self.folder, env=ENVIRONMENT,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                checked = subprocess.run([XBTOOL, "check", "T.DBF", "T1.NTX", "T2.NTX"], cwd=self.folder,
                                         env=ENVIRONMENT, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
                self.assertEqual(checked.returncode, 0, checked.stdout.decode() + checked.stderr.decode())
        _, ran = trace([HELPBUILD, HELP_SOURCE, os.path.join(self.folder, "pantrix")], self.folder,
                       ["-e", "inject=fdatasync:error=EIO"])
        self.assertEqual(ran.returncode, 1, "a help pair whose compaction could not be flushed is no build")


if __name__ == "__main__":
    XBTOOL, HELPBUILD, HELP_SOURCE = (os.path.abspath(a) for a in sys.argv[1:4])
    if shutil.which("strace") is None:
        sys.exit("strace is not installed (scripts/setup.sh installs it)")
    # A machine whose sandbox forbids tracing (ptrace) cannot show the calls:
    # said, and the tests are skipped there.
    probe = subprocess.run(["strace", "-f", "-qq", "-o", os.devnull, "true"], capture_output=True)
    if probe.returncode != 0:
        print("disk order: strace cannot trace on this machine (%s); the tests are skipped"
              % probe.stderr.decode(errors="replace").strip())
        sys.exit(0)
    unittest.main(argv=sys.argv[:1])

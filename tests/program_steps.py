"""The suite's five programs walked step by step on a pseudo-terminal, with
the bytes each step sends the terminal: for the terminal-bytes benchmark
(bench/terminal_steps.py, which weighs them against the least any program
could send) and for the test that holds them to recorded figures
(tests/test_terminal_steps.py).

A step is keys typed and the screen they lead to. It ends when the program
waits for the next key again (it sits in the key reader's idle poll, seen
in /proc/PID/syscall on x86-64, elsewhere after a quiet while; and every
byte it wrote has been read) and the screen shows what the step expects.
The bytes are played into a CellTerminal, so that each step has the
screen, cursor and rendition before it and the screen after it.

A step may pass through screens of its own on the way (the "Opening Files"
window that shop and recipes show while they open the table): `through`
names each by a test of the screen text, and the step's bytes are cut
where the screen first passes it (see Step.screens).
"""
import os
import platform
import subprocess
import time
from dataclasses import dataclass, field

from cell_terminal import CellTerminal
from pty_screen import read_within, set_size, start_on

ROWS, COLS = 25, 80
ESC, ENTER, TAB, BACKSPACE = b"\x1b", b"\r", b"\t", b"\x7f"
POLL_SYSCALL = 7           # poll on x86-64
IDLE_TIMEOUT_MS = 100      # the key reader's wait while no key sequence has begun
QUIET_SECONDS = 0.3        # elsewhere: this long without output, the program asleep
KNOWS_SYSCALLS = platform.machine() == "x86_64"
TERMS = ("xterm-256color", "vt100", "linux")


@dataclass
class Screen:
    """One screen reached within a step: the bytes from the last screen on."""
    data: bytes
    before: list          # cells, None when the program cannot know them (a first paint)
    cursor: tuple
    rendition: tuple
    after: list
    modes_before: dict    # the terminal's modes (cursor, keypad) before and after
    modes_after: dict
    cursor_after: tuple


@dataclass
class Step:
    program: str
    name: str
    screens: list = field(default_factory=list)

    @property
    def sent(self):
        return sum(len(s.data) for s in self.screens)


class NotPassedThrough(AssertionError):
    """The bytes of a step could not be cut where it passed a screen (its
    updates came in one read): a walk again will most likely cut them."""


def capabilities(term):
    """The capability names of a terminal type (infocmp)."""
    listed = subprocess.run(["infocmp", "-1", "-x", term], capture_output=True, text=True, check=True).stdout
    return {line.strip().rstrip(",").split("=")[0].split("#")[0] for line in listed.splitlines()
            if line.startswith("\t")}


def text_of(cells):
    return ["".join(c[0] for c in cells[r * COLS:(r + 1) * COLS]) for r in range(ROWS)]


class ProgramOnTerminal:
    """`argv` on a pseudo-terminal of 25x80 of type `term` in a UTF-8 locale,
    in `folder`, with `env` added to a clean environment."""

    def __init__(self, argv, folder, term, env):
        self.term = term
        self.master, slave = os.openpty()
        set_size(slave, ROWS, COLS)
        self.terminal = CellTerminal(ROWS, COLS, bce="bce" in capabilities(term))
        self.child = start_on(slave, argv, term, env, unset=("ED", "VISUAL", "EDITOR", "COMSPEC"), cwd=folder)
        os.close(slave)
        self.chunks = []   # the bytes as they were read, unplayed yet
        self.known = False

    def _read(self, timeout):
        data = read_within(self.master, timeout)
        if data:
            self.chunks.append(data)
        return bool(data)

    def _idle(self):
        if not KNOWS_SYSCALLS:
            return not self._read(QUIET_SECONDS) and self._asleep()
        try:
            with open(f"/proc/{self.child.pid}/syscall") as f:
                words = f.read().split()
        except OSError:
            return False
        return len(words) > 3 and words[0] == str(POLL_SYSCALL) and int(words[2], 16) == 1 and \
            int(words[3], 16) == IDLE_TIMEOUT_MS

    def _asleep(self):
        try:
            with open(f"/proc/{self.child.pid}/stat") as f:
                return f.read().rsplit(")", 1)[1].split()[0] == "S"
        except OSError:
            return False

    def settle(self, timeout=30):
        """Reads until the program waits for a key with everything it sent read."""
        deadline = time.monotonic() + timeout
        while True:
            if self.child.poll() is not None:
                while self._read(0.05):
                    pass
                return
            if self._read(0.002):
                continue
            if self._idle() and not self._read(0.03) and self._idle():
                return
            if time.monotonic() > deadline:
                raise AssertionError(f"{self.term}: the program did not come to wait for a key")

    def take_step(self, program, name, keys, expect, through=()):
        """Types `keys`, waits for the step to end and returns it as a Step."""
        self.chunks = []
        if keys:
            os.write(self.master, keys)
        self.settle()
        step = Step(program, name)
        data = b"".join(self.chunks)
        start = 0
        for test in through:
            cut = self._first_passing(data, start, test)
            if cut is None:
                raise NotPassedThrough(f"{self.term} {program} {name}: never showed the screen passed through;\n" +
                                       "\n".join(text_of(self.terminal.screen())))
            step.screens.append(self._play(data[start:cut]))
            start = cut
        step.screens.append(self._play(data[start:]))
        screen = text_of(self.terminal.screen())
        if self.terminal.problems:
            raise AssertionError(f"{self.term} {program} {name}: bytes not understood: {self.terminal.problems[:5]}")
        if not expect(screen):
            raise AssertionError(f"{self.term} {program} {name}: not the screen expected:\n" + "\n".join(screen))
        return step

    def _play(self, data):
        before = self.terminal.screen() if self.known else None
        cursor, rendition = self.terminal.cursor(), self.terminal.rendition()
        modes = dict(self.terminal.modes)
        self.terminal.feed(data)
        self.known = True
        return Screen(data, before, cursor, rendition, self.terminal.screen(), modes, dict(self.terminal.modes),
                      self.terminal.cursor())

    def _first_passing(self, data, start, test):
        """The end of the first update in data[start:] after which the screen
        passes `test`: the terminal is played on a copy, sequence by sequence,
        and the cut is put after the last byte of the update (where the next
        one, after the program's pause, begins)."""
        trial = self.terminal.copy()
        offset = start
        for chunk_end in _chunk_ends(self.chunks, start):
            trial.feed(data[offset:chunk_end])
            offset = chunk_end
            if test(text_of(trial.screen())):
                return chunk_end
        return None

    def close(self):
        if self.child.poll() is None:
            self.child.kill()
        self.child.wait()
        os.close(self.master)


def _chunk_ends(chunks, start):
    total = 0
    for chunk in chunks:
        total += len(chunk)
        if total > start:
            yield total


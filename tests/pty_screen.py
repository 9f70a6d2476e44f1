"""A program on a pseudo-terminal, its bytes played into a terminal emulator
screen, for the end-to-end tests.

pyte's erase of the display only touches cells that were written before, so
a screen cleared in a colour keeps the default colour where nothing had been
written; this screen erases every cell, as terminals do.
"""
import fcntl
import os
import select
import struct
import subprocess
import termios
import time

import pyte


class Screen(pyte.Screen):
    def __init__(self, columns, lines, g1_line_drawing=True):
        """g1_line_drawing: whether the second character set (G1) starts as
        line drawing. pyte makes it so; a VT100 and xterm start with ASCII
        there until the program enables line drawing (terminfo's enacs)."""
        self.g1_line_drawing_at_start = g1_line_drawing
        super().__init__(columns, lines)

    def reset(self):
        super().reset()
        if not self.g1_line_drawing_at_start:
            self.g1_charset = pyte.charsets.LAT1_MAP

    def line_drawing_on(self):
        """Whether characters now written would show as line drawing."""
        current = self.g1_charset if self.charset else self.g0_charset
        return current is pyte.charsets.VT100_MAP

    def erase_in_display(self, how=0, *args, **kwargs):
        if how == 0:
            rows = range(self.cursor.y + 1, self.lines)
        elif how == 1:
            rows = range(self.cursor.y)
        else:
            rows = range(self.lines)
        for y in rows:
            line = self.buffer[y]
            for x in range(self.columns):
                line[x] = self.cursor.attrs
        if how in (0, 1):
            self.erase_in_line(how)

    def select_graphic_rendition(self, *attrs, **kwargs):
        """As terminals do it: 90-97 and 100-107 are bright colours (named
        "bright" + colour here), not bold ones."""
        codes = list(attrs) or [0]
        i = 0
        while i < len(codes):
            code = codes[i]
            if code in (38, 48):
                length = 3 if i + 1 < len(codes) and codes[i + 1] == 5 else 5
                super().select_graphic_rendition(*codes[i:i + length])
                i += length
                continue
            if 90 <= code <= 97:
                self.cursor.attrs = self.cursor.attrs._replace(fg="bright" + COLOUR_NAMES[code - 90])
            elif 100 <= code <= 107:
                self.cursor.attrs = self.cursor.attrs._replace(bg="bright" + COLOUR_NAMES[code - 100])
            else:
                super().select_graphic_rendition(code)
            i += 1


# The names pyte gives the eight ANSI colours.
COLOUR_NAMES = ["black", "red", "green", "brown", "blue", "magenta", "cyan", "white"]


def colour_name(colour):
    """The name this screen gives colour -1 (default) or 0-15."""
    if colour < 0:
        return "default"
    return ("bright" if colour >= 8 else "") + COLOUR_NAMES[colour % 8]


class PtySession:
    """`argv` started on a pseudo-terminal of rows x cols in a UTF-8 locale,
    with NO_COLOR, SUITE_TERMLOG and the names in `unset` removed from the
    environment and `env` added; its output is played into `screen`. Outside
    UTF-8 (utf8=False) the emulator follows the character set switches, its
    G1 set starting as ASCII unless g1_line_drawing."""

    def __init__(self, argv, term="xterm-256color", rows=25, cols=80, env=None, unset=(), cwd=None, utf8=True,
                 g1_line_drawing=True):
        self.master, self.slave = os.openpty()
        self.resize(rows, cols)
        self.modes_before = termios.tcgetattr(self.slave)
        self.child = start_on(self.slave, argv, term, env, unset, cwd)
        self.screen = Screen(cols, rows, g1_line_drawing)
        self.stream = pyte.ByteStream(self.screen)
        # Outside UTF-8 the emulator must follow the charset switches of line drawing.
        self.stream.use_utf8 = utf8
        self.received = bytearray()

    def resize(self, rows, cols):
        set_size(self.slave, rows, cols)

    def resize_window(self, rows, cols):
        """The terminal window made rows x cols, as a user drags it: the
        emulator's screen takes the new size (what no longer fits is lost)
        and the kernel tells the program with SIGWINCH."""
        self.screen.resize(rows, cols)
        self.resize(rows, cols)

    def pump(self, timeout):
        """Reads what the program sent within `timeout` seconds; False when nothing came."""
        data = read_within(self.master, timeout)
        self.received.extend(data)
        self.stream.feed(data)
        return bool(data)

    def wait_for(self, condition, what, timeout=10):
        deadline = time.monotonic() + timeout
        while not condition():
            if time.monotonic() > deadline:
                raise AssertionError(f"timed out waiting for {what}; screen:\n" + "\n".join(self.screen.display))
            self.pump(0.005)

    def row(self, n):
        return self.screen.display[n]

    def ever_showed(self, condition, since=0):
        """Whether the screen, played again from the bytes received from
        offset `since` on, met condition(screen) after some escape sequence:
        for what shows only for a moment."""
        screen = Screen(self.screen.columns, self.screen.lines, self.screen.g1_line_drawing_at_start)
        stream = pyte.ByteStream(screen)
        stream.use_utf8 = self.stream.use_utf8
        data = bytes(self.received)
        stream.feed(data[:since])
        pieces = data[since:].split(b"\x1b")
        for k, piece in enumerate(pieces):
            stream.feed((b"\x1b" if k else b"") + piece)
            if condition(screen):
                return True
        return False

    def shows(self, text):
        return any(text in line for line in self.screen.display)

    def press(self, data, condition, what, timeout=10):
        os.write(self.master, data)
        self.wait_for(condition, what, timeout)

    def settle(self):
        while self.pump(0.2):
            pass

    def finish(self, timeout=10):
        """The exit code, once the program has ended; its output read to the end."""
        deadline = time.monotonic() + timeout
        while self.child.poll() is None and time.monotonic() < deadline:
            self.pump(0.05)
        while self.pump(0.05):
            pass
        return self.child.wait(timeout=1)

    def modes_now(self):
        return termios.tcgetattr(self.slave)

    def hang_up(self):
        """The terminal window closed: the master side goes, and the kernel
        sends SIGHUP to the program. The output can no longer be read."""
        os.close(self.master)
        self.master = None

    def ended(self, timeout=10):
        """The exit status once the program has ended, without reading its output."""
        return self.child.wait(timeout=timeout)

    def disorder(self):
        """What is out of order in the terminal handed back, as a list of
        complaints (empty when all is well): the modes found at start, the
        cursor shown, normal rendition, line drawing off, the keypad back in
        its local mode and the alternate screen left if it was entered."""
        complaints = []
        if self.modes_now() != self.modes_before:
            complaints.append("the terminal's modes are not those found at start")
        if self.screen.cursor.hidden:
            complaints.append("the cursor is hidden")
        attrs = self.screen.cursor.attrs
        if attrs.fg != "default" or attrs.bg != "default" or attrs.bold or attrs.reverse or attrs.underscore:
            complaints.append(f"the rendition is not normal: {attrs}")
        if self.screen.line_drawing_on():
            complaints.append("line drawing is on")
        text = bytes(self.received)
        for name, on, off in (("keypad transmit", b"\x1b[?1h", b"\x1b[?1l"),
                              ("alternate screen", b"\x1b[?1049h", b"\x1b[?1049l")):
            if text.rfind(on) > text.rfind(off):
                complaints.append(f"{name} is still on")
        return complaints

    def close(self):
        if self.child.poll() is None:
            self.child.kill()
            self.child.wait()
        if self.master is not None:
            os.close(self.master)
        os.close(self.slave)


def set_size(slave, rows, cols):
    """The pseudo-terminal made rows x cols (a program on it learns of a
    change by SIGWINCH)."""
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))


def start_on(slave, argv, term, env=None, unset=(), cwd=None):
    """`argv` started in `cwd` on the pseudo-terminal `slave` (its standard
    input, output and error), of type `term` in a UTF-8 locale, with
    NO_COLOR, SUITE_TERMLOG and the names in `unset` removed from the
    environment and `env` added. The terminal is its controlling terminal,
    as in a terminal window: a resize sends SIGWINCH, a hang-up SIGHUP."""
    environment = dict(os.environ, TERM=term, LANG="C.UTF-8", LC_ALL="C.UTF-8")
    for name in ("NO_COLOR", "SUITE_TERMLOG", *unset):
        environment.pop(name, None)
    environment.update(env or {})
    return subprocess.Popen(argv, cwd=cwd, stdin=slave, stdout=slave, stderr=slave, env=environment,
                            start_new_session=True, preexec_fn=_take_as_controlling)


def read_within(master, timeout):
    """What the program on the pseudo-terminal sent within `timeout`
    seconds: b"" when nothing came or the terminal is gone."""
    ready, _, _ = select.select([master], [], [], timeout)
    if not ready:
        return b""
    try:
        return os.read(master, 65536)
    except OSError:
        return b""


def _take_as_controlling():
    """In the new session of the child: its standard input, the terminal,
    becomes its controlling terminal."""
    fcntl.ioctl(0, termios.TIOCSCTTY, 0)

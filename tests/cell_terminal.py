"""A terminal emulator that keeps every cell's look the way the byte bound
(bench/term_bound.py) counts it: (glyph, fg, bg, flags), colours -1 for the
default or 0-255, flags the letters B bold, U underline, K blink, R reverse.
It also keeps the cursor (row, column, waiting to wrap) and the rendition,
which the bound starts from.

It understands the bytes the suite's programs send an xterm-like, a VT100
and a Linux console terminal in a UTF-8 locale (prints, CR, LF, BS, HT,
SO/SI, cursor addressing and moves, reverse index, erases with or without
background colour erase, SGR, the cursor and keypad modes) and records
anything else in `problems`, so that a benchmark never counts bytes it did
not understand. Printing past the last column waits there and wraps before
the next glyph (am, xenl); moves and erases end the wait.
"""
import re

# The line drawing set (ESC ( 0 or SO with G1 as line drawing): ASCII to the glyph shown.
LINE_DRAWING = dict(zip("`afgjklmnopqrstuvwxyz{|}~",
                        "◆▒°±┘┐┌└┼⎺⎻─⎼⎽├┤┴┬│≤≥π≠£·"))

SGR_FLAGS = {1: ("B", True), 22: ("B", False), 4: ("U", True), 24: ("U", False),
             5: ("K", True), 25: ("K", False), 7: ("R", True), 27: ("R", False)}

CSI = re.compile(rb"\x1b\[([0-?]*)([ -/]*)([@-~])")


class CellTerminal:
    def __init__(self, rows=25, cols=80, bce=True):
        self.rows, self.cols, self.bce = rows, cols, bce
        self.cells = [(" ", -1, -1, "")] * (rows * cols)
        self.row = self.col = 0
        self.waiting = False
        self.fg, self.bg, self.flags = -1, -1, frozenset()
        self.g0_lines = False  # G0 is line drawing
        self.g1_lines = False  # G1 is line drawing
        self.shift_out = False
        self.modes = {}        # private modes set (?25, ?12, ?1, ...) and cursor shapes
        self.problems = []
        self._pending = b""    # an incomplete sequence or UTF-8 character at the end of a feed

    @classmethod
    def showing(cls, cells, cursor, rendition, bce):
        """A terminal that shows `cells` with the cursor and rendition given."""
        t = cls(len(cells) // 80, 80, bce)
        t.cells = list(cells)
        t.row, t.col, t.waiting = cursor
        t.fg, t.bg, flags = rendition
        t.flags = frozenset(flags)
        return t

    def copy(self):
        twin = CellTerminal(self.rows, self.cols, self.bce)
        twin.__dict__.update(self.__dict__)
        twin.cells, twin.modes, twin.problems = list(self.cells), dict(self.modes), []
        return twin

    def cursor_shown(self):
        return self.modes.get("?25", True)

    # --- what the bound starts from and ends with ---------------------------

    def screen(self):
        return list(self.cells)

    def cursor(self):
        return (self.row, self.col, self.waiting)

    def rendition(self):
        return (self.fg, self.bg, "".join(sorted(self.flags)))

    # --- playing bytes -------------------------------------------------------

    def feed(self, data):
        data = self._pending + bytes(data)
        self._pending = b""
        i, n = 0, len(data)
        while i < n:
            b = data[i]
            if b == 0x1B:
                used = self._escape(data, i)
                if used == 0:
                    self._pending = data[i:]
                    return
                i += used
            elif b < 0x20 or b == 0x7F:
                self._control(b)
                i += 1
            else:
                length = 1 if b < 0x80 else 2 if b < 0xE0 else 3 if b < 0xF0 else 4
                if i + length > n:
                    self._pending = data[i:]
                    return
                self._print(data[i:i + length].decode("utf-8", errors="replace"))
                i += length

    def _escape(self, data, i):
        """Bytes used by the sequence at i, 0 when it is not complete yet."""
        if i + 1 >= len(data):
            return 0
        second = data[i + 1:i + 2]
        if second == b"[":
            m = CSI.match(data, i)
            if m is None:
                if re.fullmatch(rb"\x1b\[[0-?]*[ -/]*", data[i:]):
                    return 0
                self.problems.append(f"broken sequence {data[i:i + 8]!r}")
                return 2
            self._csi(m.group(1).decode(), m.group(2).decode(), m.group(3).decode())
            return m.end() - i
        if second in (b"(", b")"):
            if i + 2 >= len(data):
                return 0
            which = data[i + 2:i + 3]
            if which not in (b"0", b"B"):
                self.problems.append(f"character set {data[i:i + 3]!r}")
            if second == b"(":
                self.g0_lines = which == b"0"
            else:
                self.g1_lines = which == b"0"
            return 3
        if second == b"M":  # reverse index
            self._end_wait()
            if self.row > 0:
                self.row -= 1
            else:
                self.problems.append("reverse index at the top scrolls")
            return 2
        if second in (b"=", b">"):  # keypad application / numeric
            self.modes["keypad"] = second == b"="
            return 2
        self.problems.append(f"escape {data[i:i + 2]!r}")
        return 2

    def _control(self, b):
        if b == 0x0D:
            self._end_wait()
            self.col = 0
        elif b == 0x0A:
            self._end_wait()
            if self.row + 1 < self.rows:
                self.row += 1
            else:
                self.problems.append("line feed on the last row scrolls")
        elif b == 0x08:
            self._end_wait()
            self.col = max(0, self.col - 1)
        elif b == 0x09:
            self._end_wait()
            self.col = min(self.cols - 1, (self.col // 8 + 1) * 8)
        elif b == 0x0E:
            self.shift_out = True
        elif b == 0x0F:
            self.shift_out = False
        elif b == 0x07:
            pass  # the bell shows nothing
        else:
            self.problems.append(f"control byte {b:#04x}")

    def _end_wait(self):
        self.waiting = False

    def _print(self, glyph):
        lines = self.g1_lines if self.shift_out else self.g0_lines
        if lines:
            glyph = LINE_DRAWING.get(glyph, glyph)
        if self.waiting:
            self.waiting = False
            if self.row + 1 >= self.rows:
                self.problems.append("printing past the last cell scrolls")
                return
            self.row, self.col = self.row + 1, 0
        self.cells[self.row * self.cols + self.col] = (glyph, self.fg, self.bg, "".join(sorted(self.flags)))
        if self.col + 1 < self.cols:
            self.col += 1
        else:
            self.waiting = True

    def _blank(self):
        return (" ", -1, self.bg if self.bce else -1, "")

    def _erase(self, start, end):
        for k in range(start, end):
            self.cells[k] = self._blank()

    def _csi(self, params, intermediate, final):
        if intermediate:
            self.problems.append(f"CSI {params}{intermediate}{final}")
            return
        if params.startswith("?"):
            if final in "hl":
                for p in params[1:].split(";"):
                    self.modes["?" + p] = final == "h"
            elif final == "c":  # the Linux console's cursor type
                self.modes["cursor type"] = params[1:]
            else:
                self.problems.append(f"CSI {params}{final}")
            return
        numbers = [int(p) if p else None for p in params.split(";")] if params else []

        def arg(k, default=1):
            v = numbers[k] if k < len(numbers) else None
            return default if v is None or v == 0 and default == 1 else v

        if final == "m":
            self._sgr([0 if v is None else v for v in numbers] or [0])
            return
        if final in "HfGdABCD":
            self._end_wait()
        if final in "Hf":
            self.row, self.col = min(arg(0), self.rows) - 1, min(arg(1), self.cols) - 1
        elif final == "G":
            self.col = min(arg(0), self.cols) - 1
        elif final == "d":
            self.row = min(arg(0), self.rows) - 1
        elif final == "A":
            self.row = max(0, self.row - arg(0))
        elif final == "B":
            self.row = min(self.rows - 1, self.row + arg(0))
        elif final == "C":
            self.col = min(self.cols - 1, self.col + arg(0))
        elif final == "D":
            self.col = max(0, self.col - arg(0))
        elif final == "K":
            self._end_wait()
            how = arg(0, 0)
            start = self.row * self.cols
            here = start + self.col
            if how == 0:
                self._erase(here, start + self.cols)
            elif how == 1:
                self._erase(start, here + 1)
            else:
                self._erase(start, start + self.cols)
        elif final == "J":
            self._end_wait()
            how = arg(0, 0)
            here = self.row * self.cols + self.col
            if how == 0:
                self._erase(here, len(self.cells))
            elif how == 1:
                self._erase(0, here + 1)
            else:
                self._erase(0, len(self.cells))
        elif final == "X":
            self._end_wait()
            here = self.row * self.cols + self.col
            self._erase(here, min(here + arg(0), (self.row + 1) * self.cols))
        else:
            self.problems.append(f"CSI {params}{final}")

    def _sgr(self, codes):
        i = 0
        flags = set(self.flags)
        while i < len(codes):
            c = codes[i]
            if c == 0:
                self.fg, self.bg = -1, -1
                flags = set()
            elif c in SGR_FLAGS:
                flag, on = SGR_FLAGS[c]
                (flags.add if on else flags.discard)(flag)
            elif 30 <= c <= 37:
                self.fg = c - 30
            elif c == 39:
                self.fg = -1
            elif 40 <= c <= 47:
                self.bg = c - 40
            elif c == 49:
                self.bg = -1
            elif 90 <= c <= 97:
                self.fg = c - 90 + 8
            elif 100 <= c <= 107:
                self.bg = c - 100 + 8
            elif c in (38, 48) and i + 2 < len(codes) and codes[i + 1] == 5:
                if c == 38:
                    self.fg = codes[i + 2]
                else:
                    self.bg = codes[i + 2]
                i += 2
            elif c in (10, 11):
                pass  # the Linux console's primary and alternate fonts: not used for glyphs here
            else:
                self.problems.append(f"SGR {c}")
            i += 1
        self.flags = frozenset(flags)

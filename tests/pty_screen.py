"""A terminal emulator screen for tests that read a program's terminal bytes.

pyte's erase of the display only touches cells that were written before, so
a screen cleared in a colour keeps the default colour where nothing had been
written; this screen erases every cell, as terminals do.
"""
import pyte


class Screen(pyte.Screen):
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

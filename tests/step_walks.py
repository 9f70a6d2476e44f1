"""The walks through the five programs whose steps the terminal-bytes
benchmark and its test count: in each program the first paint, moving a
selection, F1 and its close, opening a window, typing into a field and a
page of a report or listing on the screen, where the program has them.

Each program starts on its own in a data directory as the demo's (the demo
recipes, a grocery list, the help pairs each program puts in itself), so
that its first paint is a repaint of a screen it knows nothing of.

A walk is a list of steps (name, keys, expect, through): keys is a list of
key names (see KEYS) and byte strings typed as one, expect a test of the
screen's rows at the end, through the tests of the screens the step passes
on its way (program_steps.py).
"""
import os

from program_steps import ESC, ENTER, TAB, NotPassedThrough, ProgramOnTerminal

# The bytes of the keys that differ between the terminal types.
KEYS = {
    "xterm-256color": {"F1": b"\x1bOP", "F2": b"\x1bOQ", "Down": b"\x1bOB", "Up": b"\x1bOA", "Del": b"\x1b[3~",
                       "PgDn": b"\x1b[6~", "Backspace": b"\x7f"},
    "vt100": {"F1": b"\x1bOP", "F2": b"\x1bOQ", "Down": b"\x1bOB", "Up": b"\x1bOA", "Del": b"\x1b[3~",
              "PgDn": b"\x1b[6~", "Backspace": b"\x08"},
    "linux": {"F1": b"\x1b[[A", "F2": b"\x1b[[B", "Down": b"\x1b[B", "Up": b"\x1b[A", "Del": b"\x1b[3~",
              "PgDn": b"\x1b[6~", "Backspace": b"\x7f"},
}


def shows(text, row=None):
    if row is None:
        return lambda rows: any(text in r for r in rows)
    return lambda rows: text in rows[row]


def all_of(*tests):
    return lambda rows: all(t(rows) for t in tests)


def opening_window_shown(rows):
    """The "Opening Files" notice in its window, the window's bottom frame drawn."""
    at = [k for k, row in enumerate(rows[:-1]) if "Opening Files ... Please Wait" in row]
    return bool(at) and rows[at[0] + 1].startswith("└") and rows[at[0] + 1].rstrip().endswith("┘")


def wait_box_shown(rows):
    """tagsheet's notice while it reads the directory, its frame drawn."""
    return "Please wait during processing of the directory data" in rows[22] and rows[23].startswith("█")


HELP_SHOWN = shows("F2 Options", 23)
STEP_FIRST = "first paint"

WALKS = {
    "pantrix": [
        (STEP_FIRST, [], all_of(shows("PANTRIX 1.0", 0), shows("SELECT", 23)), ()),
        ("Down", ["Down"], shows("║Grocery list creation", 5), ()),
        ("second Down", ["Down"], shows("║Print - the grocery.lst file", 7), ()),
        ("F1", ["F1"], all_of(shows("THE MAIN MENU"), HELP_SHOWN), ()),
        ("Down in the help text", ["Down"], shows("the file GROCERY.LST"), ()),
        ("F2: the options window", ["F2"], shows("│Resize window│"), ()),
        ("Down in the options", ["Down"], shows("│Move window"), ()),
        ("c: the setup window", [b"c"], shows("STYLE OF BOX"), ()),
        ("Space: a setting typed", [b" "], shows("STYLE OF BOX"), ()),
        ("Esc: closing the setup", [ESC], lambda rows: not any("STYLE OF BOX" in r for r in rows), ()),
        ("Esc: closing the options", [ESC], lambda rows: not any("Resize window" in r for r in rows), ()),
        ("Esc: closing help", [ESC], all_of(shows("SELECT", 23), shows("eXit")), ()),
    ],
    "shop": [
        (STEP_FIRST, [], all_of(shows("Making A Shopping List", 0), shows("SELECT", 23)), (opening_window_shown,)),
        ("Down", ["Down"], shows("MakeList──INQUIRE", 12), ()),
        ("Up", ["Up"], shows("MAKELIST──Inquire", 12), ()),
        ("m: the key window", [b"m"], shows("Key Selection"), ()),
        ("Down in the key window", ["Down"], shows("│NAME"), ()),
        ("a: the match window", [b"a"], shows("Type of Key Match"), ()),
        ("p: the search field", [b"p"], shows("SEARCH", 23), ()),
        ("typing B", [b"B"], shows("B____", 2), ()),
        ("typing a", [b"a"], shows("Ba___", 2), ()),
        ("typing x", [b"x"], shows("Bax__", 2), ()),
        ("Backspace", ["Backspace"], shows("Ba___", 2), ()),
        ("typing n", [b"n"], shows("Ban__", 2), ()),
        ("Enter: the recipe found", [ENTER], all_of(shows("Banana Bread", 2), shows("CHANGE", 23)), ()),
        ("F1", ["F1"], HELP_SHOWN, ()),
        ("Esc: closing help", [ESC], shows("CHANGE", 23), ()),
    ],
    "dishbook": [
        (STEP_FIRST, [], all_of(shows("PRINT THE REPORT"), shows("SELECT", 23)), ()),
        ("Down", ["Down"], shows("CHECK PAPER ALIGNMENT"), ()),
        ("second Down", ["Down"], shows("SELECT ALTERNATE KEY"), ()),
        ("F1", ["F1"], HELP_SHOWN, ()),
        ("Esc: closing help", [ESC], shows("SELECT ALTERNATE KEY"), ()),
        ("Up", ["Up"], shows("CHECK PAPER ALIGNMENT"), ()),
        ("Up again", ["Up"], shows("PRINT THE REPORT"), ()),
        ("p: the output window", [b"p"], shows("│ Output │"), ()),
        ("Down in the output window", ["Down"], shows("│PRINTER"), ()),
        ("Up in the output window", ["Up"], shows("│SCREEN"), ()),
        ("s: report page 1 on the screen", [b"s"], all_of(shows("PANTRIX RECIPES", 0), shows("CR More")), ()),
        ("Enter: report page 2", [ENTER], shows("CR More"), ()),
        ("Esc: the report left", [ESC], shows("SELECT", 23), ()),
    ],
    "recipes": [
        (STEP_FIRST, [], all_of(shows("Keeping The Recipe Box", 0), shows("SELECT", 23)), (opening_window_shown,)),
        ("Down", ["Down"], shows("Add──EDIT"), ()),
        ("Up", ["Up"], shows("ADD──Edit"), ()),
        ("Enter on ADD", [ENTER], shows("F10 Store", 23), ()),
        ("Tab to the next field", [TAB], shows("F10 Store", 23), ()),
        ("typing P", [b"P"], shows("P_____", 2), ()),
        ("typing i", [b"i"], shows("Pi____", 2), ()),
        ("Backspace", ["Backspace"], shows("P_____", 2), ()),
        ("F1", ["F1"], all_of(shows("RECIPE NAME"), HELP_SHOWN), ()),
        ("Esc: closing help", [ESC], shows("F10 Store", 23), ()),
        ("PgDn: instruction lines 10-15", ["PgDn"], shows("Instructions 10 to 15"), ()),
        ("Esc: the form left", [ESC], shows("SELECT", 23), ()),
        ("Down to Edit", ["Down"], shows("Add──EDIT"), ()),
        ("Down to Review", ["Down"], shows("Edit──REVIEW"), ()),
        ("Enter on Review: the key window", [ENTER], shows("Key Selection"), ()),
        ("a: the match window", [b"a"], shows("Type of Key Match"), ()),
        ("p: the search field", [b"p"], shows("Enter Select", 23), ()),
        ("typing B", [b"B"], shows("B____", 2), ()),
        ("Enter: the recipe on the screen", [ENTER], shows("Enter Next", 23), ()),
    ],
    "tagsheet": [
        (STEP_FIRST, [], shows("Do a DIRectory? (Y/N): N"), ()),
        ("typing Y", [b"Y"], shows("(Y/N): Y"), ()),
        ("Enter to the directory field", [ENTER], shows("(Y/N): Y"), ()),
        ("typing D", [b"D"], shows("files?: D:"), ()),
        ("typing X", [b"X"], shows("files?: DX"), ()),
        ("Backspace", ["Backspace"], shows("files?: D "), ()),
        ("typing :", [b":"], shows("files?: D:"), ()),
        ("Enter: the DIR on a screen of its own", [ENTER], shows("Tap a key to go on"), ()),
        ("a key: the menu again after the DIR", [b" "], shows("How many columns"), ()),
        ("typing 5", [b"5"], shows("filenames?: 5"), ()),
        ("Enter to the destination field", [ENTER], shows("filenames?: 5"), ()),
        ("typing S", [b"S"], shows("(F)ile: S"), ()),
        ("Enter: the listing on the screen", [ENTER], shows("Please tap a key to continue"), (wait_box_shown,)),
        ("a key: the menu again after the listing", [b" "], shows("Do a DIRectory?"), ()),
    ],
}


# The files of the folder tagsheet lists.
DISK_FILES = (("COMMAND.COM", 25307), ("HELLO.C", 120), ("README", 300), ("DISK.COM", 10), ("DISKCOPY.COM", 20),
              ("a long name.txt", 42), ("OLD.BAK", 5))


def prepare(suite, folder):
    """The data directory: the demo's, and the folder disk (drive D:) for tagsheet."""
    suite.prepare(folder)
    disk = os.path.join(folder, "disk")
    os.makedirs(disk, exist_ok=True)
    for name, size in DISK_FILES:
        with open(os.path.join(disk, name), "wb") as f:
            f.write(b"x" * size)


def walk(suite, program, term, folder, cut_through=True):
    """The steps of `program`'s walk under TERM=`term` in the data directory
    `folder` (made by prepare); a list of program_steps.Step. With
    cut_through, a step's bytes are cut at the screens it passes on its way
    (the walk is tried again, up to three times, when they cannot be)."""
    for attempt in range(3):
        try:
            return _walk_once(suite, program, term, folder, cut_through)
        except NotPassedThrough:
            if attempt == 2:
                raise
    return None


def _walk_once(suite, program, term, folder, cut_through):
    env = {"VORNEX": suite.bin, "PATH": suite.bin + os.pathsep + os.environ.get("PATH", ""),
           "PRN": os.path.join(os.path.dirname(folder), "printer.prn"), "SUITE_DRIVE_D": os.path.join(folder, "disk")}
    session = ProgramOnTerminal([suite.program(program)], folder, term, env)
    try:
        steps = []
        for name, keys, expect, through in WALKS[program]:
            typed = b"".join(KEYS[term][k] if isinstance(k, str) else k for k in keys)
            steps.append(session.take_step(program, name, typed, expect, through if cut_through else ()))
        return steps
    finally:
        session.close()

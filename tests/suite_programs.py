"""The suite's programs as the end-to-end scenarios start them: a data
directory like the demo's (the demo recipes loaded with xbtool, a grocery
list; each program puts in its shipped help pair itself), each program
started in it on a pseudo-terminal with VORNEX naming the programs'
directory, and the checks that nothing in the directory was damaged.

The build directory and the source tree are given to each scenario on its
command line: BUILD_DIRECTORY SOURCE_DIRECTORY.
"""
import glob
import os
import subprocess

from pty_screen import PtySession

ESC, ENTER, F1, F2, F10 = b"\x1b", b"\r", b"\x1bOP", b"\x1bOQ", b"\x1b[21~"
UP, DOWN, LEFT, RIGHT = b"\x1b[A", b"\x1b[B", b"\x1b[D", b"\x1b[C"

# The recipe table and its six indexes, as the demo has them.
TABLE = ["RECIPES.DBF"] + [f"RECIPES{k}.NTX" for k in range(1, 7)]

# The programs with help, each with the base name of its help pair.
HELPED = ("pantrix", "shop", "dishbook", "recipes")

# A grocery list as shop writes one.
DASHES = b"-" * 66
SAMPLE_LIST = (b"\t*> \t\t\t Today's Grocery List \r\n\t*" + DASHES + b"\r\n\r\n"
               b"\t  1:  Flour\r\n\t  2:  Candles\r\n\r\n\t*" + DASHES +
               b"\r\n\t*> Filename: grocery.lst               Created:  10:00:00  06/14/91\r\n\r\n\r\n")


# The first screen of each program, ready for a key (a test of a session:
# anything with row(n) and shows(text)).
def menu_ready(s):
    return "PANTRIX 1.0" in s.row(0) and "SELECT" in s.row(23)


def shop_ready(s):
    return "Making A Shopping List" in s.row(0) and "SELECT" in s.row(23)


def report_ready(s):
    return "PANTRIX Recipes" in s.row(0) and s.shows("PRINT THE REPORT") and "SELECT" in s.row(23)


def editor_ready(s):
    return "Keeping The Recipe Box" in s.row(0) and "SELECT" in s.row(23)


class Suite:
    """Where the built suite is: build/bin (the programs and the tools
    xbtool and helpdump among them); and the source tree."""

    def __init__(self, build, source):
        self.build = os.path.abspath(build)
        self.source = os.path.abspath(source)
        self.bin = os.path.join(self.build, "bin")
        self.xbtool = os.path.join(self.build, "bin", "xbtool")
        self.helpdump = os.path.join(self.build, "bin", "helpdump")

    def program(self, name):
        return os.path.join(self.bin, name)

    def prepare(self, folder):
        """A data directory as the demo's start-up makes it."""
        os.makedirs(folder, exist_ok=True)
        demo = os.path.join(self.source, "data", "demo")
        subprocess.run([self.xbtool, "load", os.path.join(demo, "recipes.schema"),
                        os.path.join(demo, "recipes.tsv"), os.path.join(folder, "RECIPES.DBF")],
                       check=True, stdout=subprocess.DEVNULL)
        with open(os.path.join(folder, "grocery.lst"), "wb") as f:
            f.write(SAMPLE_LIST)
        return folder

    def start(self, argv, folder, env=None, unset=(), **terminal):
        """`argv` (a program of the suite by its name first) started in the
        data directory `folder`, printing to the file printer.prn beside it
        unless env names another PRN."""
        environment = {"VORNEX": self.bin, "PATH": self.bin + os.pathsep + os.environ.get("PATH", ""),
                       "PRN": os.path.join(os.path.dirname(folder), "printer.prn")}
        environment.update(env or {})
        return PtySession([self.program(argv[0]), *argv[1:]], cwd=folder, env=environment,
                          unset=("ED", "VISUAL", "EDITOR", "COMSPEC", *unset), **terminal)

    def damage(self, folder, list_before=None):
        """What is damaged or left over in the data directory, as a list of
        complaints: the recipe table and its indexes checked by xbtool, every
        help pair by helpdump, the grocery list whole (the one before, when
        given, or a finished list), and no work file of a program left."""
        complaints = []
        checked = subprocess.run([self.xbtool, "check", *[os.path.join(folder, n) for n in TABLE]],
                                 stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        if checked.returncode != 0:
            complaints.append("xbtool check: " + checked.stdout.decode(errors="replace"))
        for base in HELPED:
            if not os.path.exists(os.path.join(folder, base + ".hlp")):
                continue
            dumped = subprocess.run([self.helpdump, base], cwd=folder, stdout=subprocess.PIPE,
                                    stderr=subprocess.STDOUT)
            if dumped.returncode != 0:
                complaints.append(f"helpdump {base}: " + dumped.stdout.decode(errors="replace")[-600:])
        with open(os.path.join(folder, "grocery.lst"), "rb") as f:
            listed = f.read()
        if list_before is not None and listed != list_before:
            complaints.append("the grocery list changed")
        if not (listed.startswith(SAMPLE_LIST[:34]) and listed.endswith(b"\r\n\r\n\r\n")):
            complaints.append("the grocery list is not whole")
        leftovers = [os.path.basename(p) for pattern in (".*", "prochelp.*", "*.ohf", "*.onf")
                     for p in glob.glob(os.path.join(folder, pattern))]
        if leftovers:
            complaints.append(f"work files left: {sorted(leftovers)}")
        return complaints

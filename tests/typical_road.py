"""The typical road through the suite, on a real terminal: from the menu
pantrix, Grocery list creation; MakeList by name with a partial key ("Ban"
finds Banana Bread of the demo recipes), a line picked, Enter, Esc, eXit,
one note, X at the print offer, back in pantrix; and Print, which sends
exactly the list just written to the printer file PRN names. The session
has the menu on its screen at the start and at the end.
"""
import os
import re

ESC, ENTER = b"\x1b", b"\r"


def read(path):
    with open(path, "rb") as f:
        return f.read()


def walk_typical_road(test, suite, directory, prn):
    """Walks the road with `suite` (a PtySession showing the menu) in
    `directory`, whose grocery.lst is replaced; `prn` is the printer file.
    Returns the list written."""
    list_file = os.path.join(directory, "grocery.lst")
    before = read(list_file) if os.path.exists(list_file) else None

    # Grocery list creation: its letter moves there, Enter starts shop.
    suite.press(b"g", lambda: "║Grocery list creation" in suite.row(5), "Grocery list highlighted")
    os.write(suite.master, ENTER)
    suite.wait_for(lambda: "Making A Shopping List" in suite.row(0) and "SELECT" in suite.row(23),
                   "shop's top menu", timeout=30)
    test.assertEqual(suite.row(1)[:17], "┌────No.─────Name")
    test.assertIn("MAKELIST──Inquire──eXit", suite.row(12))

    # MakeList by name, partial match: "Ban" finds Banana Bread.
    suite.press(b"m", lambda: suite.shows("Key Selection"), "the key list")
    suite.press(b"a", lambda: suite.shows("Type of Key Match"), "the match list")
    suite.press(b"p", lambda: "SEARCH" in suite.row(23), "the search field")
    suite.press(b"Ban" + ENTER, lambda: "Banana Bread" in suite.row(2) and "CHANGE" in suite.row(23),
                "the recipe and the number prompt")
    test.assertIn("Bananas, 3 ripe", suite.row(4))
    test.assertIn("  101  ", suite.row(2))

    # Line 2 shown for a last change; Enter adds it, Esc adds line 3.
    suite.press(b"2" + ENTER, lambda: "Flour____" in suite.row(5), "line 2 for editing")
    suite.press(ENTER, lambda: "Sugar____" in suite.row(6) and "ADDED: Flour" in suite.row(17),
                "line 3 for editing")
    suite.press(ESC, lambda: "SEARCH" in suite.row(23) and "ADDED: Sugar" in suite.row(17), "the search again")

    # Esc, eXit: the notes on the console, then the print offer.
    suite.press(ESC, lambda: "SELECT" in suite.row(23), "the top menu")
    ruler = "---------1---------2---------3---------4---------5---------6---------7--"
    suite.press(b"x", lambda: "Now please enter any Notes" in suite.row(0) and suite.row(2)[:72] == ruler,
                "the notes under their ruler")
    if before is not None:
        test.assertEqual(read(list_file), before, "the old list until the new is done")
    suite.press(b"Candles", lambda: suite.row(4).startswith("Candles"), "the note echoed")
    suite.press(ENTER, lambda: suite.row(4).startswith("  3:  Candles"), "the note numbered")
    suite.press(ENTER, lambda: "(X) to eXit:" in suite.row(12), "the print offer")
    os.write(suite.master, b"X" + ENTER)
    suite.wait_for(lambda: "PANTRIX 1.0" in suite.row(0) and "SELECT" in suite.row(23), "back in the menu",
                   timeout=30)
    test.assertFalse(os.path.exists(prn), "X printed nothing")

    listed = read(list_file)
    test.assertTrue(listed.startswith(b"\t*> \t\t\t Today's Grocery List \r\n\t*" + b"-" * 66 + b"\r\n\r\n"))
    test.assertIn(b"\r\n\t  1:  Flour\r\n\t  2:  Sugar\r\n\t  3:  Candles\r\n\r\n\t*" + b"-" * 66, listed)
    test.assertRegex(listed, re.compile(
        rb"\t\*> Filename: grocery\.lst {15}Created:  \d\d:\d\d:\d\d  \d\d/\d\d/1\d\d\r\n\r\n\r\n$"))

    # Print in the menu sends the same bytes.
    suite.press(b"p", lambda: "║Print - the grocery.lst file" in suite.row(7), "Print highlighted")
    os.write(suite.master, ENTER)
    suite.wait_for(lambda: os.path.exists(prn) and read(prn) == listed, "the printout")
    return listed

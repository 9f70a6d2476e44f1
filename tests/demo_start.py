"""The first start of the demo (scripts/start-demo.sh) in a new directory:
the demo recipes are imported into a new table, the report of the recipe
that does not fit is shown, and the import asks whether to cut or skip it.
"""
import os

QUESTION = "Cut them to fit (c), skip them (s), or import nothing (n)?"


def answer_the_demo_import(session, answer=b"c\r", timeout=60):
    """Waits for the import's question or for the menu, and answers the
    question when it comes. The screen's text at the question, or None
    when the start asked nothing (the directory had its table)."""
    session.wait_for(lambda: session.shows(QUESTION) or "SELECT" in session.row(23),
                     "the demo import's question or the menu", timeout=timeout)
    if not session.shows(QUESTION):
        return None
    shown = "\n".join(session.screen.display)
    os.write(session.master, answer)
    return shown

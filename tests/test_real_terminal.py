"""The real terminal path: a program on a pseudo-terminal shows box
characters and colours, and leaves the terminal's modes as it found them on
every way out.

    test_real_terminal.py PATH_OF_terminal_probe
"""
import os
import signal
import sys
import termios
import tempfile
import unittest


sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pty_screen import PtySession  # noqa: E402

PROBE = None


class Run(PtySession):
    """The probe on a pseudo-terminal of rows x cols, its bytes played into a screen."""

    def __init__(self, mode="wait", rows=25, cols=80, env=None, utf8=True, term="xterm-256color",
                 g1_line_drawing=True):
        super().__init__([PROBE, mode], term=term, rows=rows, cols=cols, env=env, utf8=utf8,
                         g1_line_drawing=g1_line_drawing)


class RealTerminalTest(unittest.TestCase):
    def start(self, *args, **kwargs):
        run = Run(*args, **kwargs)
        self.addCleanup(run.close)
        run.wait_for(lambda: run.shows("Probe title"), "the probe's screen")
        return run

    def test_box_characters_and_colours_arrive(self):
        run = self.start()
        corner, line, title, accent = (run.screen.buffer[0][0], run.screen.buffer[0][1],
                                       run.screen.buffer[1][3], run.screen.buffer[3][4])
        self.assertEqual((corner.data, line.data, run.screen.buffer[22][79].data), ("╔", "═", "╝"))
        self.assertEqual((corner.fg, corner.bg), ("brightwhite", "black"))
        self.assertEqual((title.data, title.fg, title.bg), ("P", "brightwhite", "brown"))
        self.assertEqual((accent.data, accent.fg, accent.bg), ("è", "cyan", "black"))
        self.assertEqual(run.screen.buffer[23][1].data, "E")

    def test_program_modes_are_raw_while_it_runs(self):
        run = self.start()
        lflag = run.modes_now()[3]
        self.assertFalse(lflag & (termios.ICANON | termios.ECHO | termios.ISIG))

    def test_modes_restored_after_normal_end(self):
        run = self.start()
        os.write(run.master, b"q")
        self.assertEqual(run.finish(), 0)
        self.assertEqual(run.modes_now(), run.modes_before)
        self.assertFalse(run.shows("Probe title"), "the last window's deletion clears the screen")
        self.assertFalse(run.screen.cursor.hidden)
        self.assertEqual((run.screen.cursor.y, run.screen.cursor.x), (1, 1))

    def test_modes_restored_after_ending_signals(self):
        for signal_number in (signal.SIGTERM, signal.SIGHUP):
            with self.subTest(signal=signal_number.name):
                run = self.start()
                run.child.send_signal(signal_number)
                self.assertEqual(run.finish(), -signal_number)
                self.assertEqual(run.modes_now(), run.modes_before)
                self.assertTrue(run.shows("Probe title"), "the screen keeps its picture")
                self.assertFalse(run.screen.cursor.hidden)

    def test_crash_restores_then_reports(self):
        run = Run("crash")
        self.addCleanup(run.close)
        self.assertEqual(run.finish(), -signal.SIGSEGV)
        self.assertEqual(run.modes_now(), run.modes_before)
        text = bytes(run.received)
        self.assertIn(b"ended by segmentation fault", text)
        self.assertLess(text.rindex(b"\x1b[?25h"), text.index(b"ended by"), "the message comes after the hand-back")

    def test_fatal_exit_restores_then_prints_its_message(self):
        run = Run("abort")
        self.addCleanup(run.close)
        self.assertEqual(run.finish(), 1)
        self.assertEqual(run.modes_now(), run.modes_before)
        text = bytes(run.received)
        self.assertIn(b"Probe stopped on purpose (42)", text)
        self.assertLess(text.rindex(b"\x1b[?25h"), text.index(b"Probe stopped"))
        self.assertTrue(run.shows("Probe title"), "the screen keeps its picture")

    def test_line_drawing_outside_utf8(self):
        run = self.start(env={"LANG": "C", "LC_ALL": "C"}, utf8=False)
        self.assertEqual(run.screen.buffer[0][0].data, "┌")
        self.assertEqual(run.screen.buffer[0][1].data, "─")
        self.assertEqual(run.screen.buffer[3][4].data, "e", "accented letters as their ASCII base")

    def test_other_terminals_in_the_c_locale(self):
        """Terminfo padding ($<2>) is interpreted, never written; line
        drawing is enabled before its first use where the terminal needs it
        (enacs) and is off whenever the terminal is handed back."""
        c_locale = {"LANG": "C", "LC_ALL": "C"}
        for term in ("vt100", "vt220", "linux"):
            for ending in ("q", signal.SIGTERM):
                with self.subTest(term=term, ending=ending):
                    run = self.start(term=term, env=c_locale, utf8=False, g1_line_drawing=False)
                    run.settle()
                    buffer = run.screen.buffer
                    self.assertEqual((buffer[0][0].data, buffer[0][1].data, buffer[22][79].data), ("┌", "─", "┘"))
                    self.assertEqual(run.row(1)[2:15], " Probe title ")
                    self.assertEqual(run.row(3)[2:12], "Creme brul", "accented letters as their ASCII base")
                    self.assertFalse(run.screen.line_drawing_on(), "line drawing is off between updates")
                    if ending == "q":
                        os.write(run.master, b"q")
                        self.assertEqual(run.finish(), 0)
                    else:
                        run.child.send_signal(ending)
                        self.assertEqual(run.finish(), -ending)
                    self.assertNotIn(b"$<", bytes(run.received))
                    self.assertFalse(run.screen.line_drawing_on(), "line drawing is off after the program")
                    self.assertEqual(run.modes_now(), run.modes_before)

    def test_no_color_shows_the_monochrome_palette(self):
        run = self.start(env={"NO_COLOR": "1"})
        title = run.screen.buffer[1][3]
        self.assertEqual((title.fg, title.bg, title.reverse), ("default", "default", True))
        self.assertTrue(run.screen.buffer[0][0].bold)

    def test_small_terminal_shows_a_notice_until_enlarged(self):
        run = Run(rows=20, cols=60)
        self.addCleanup(run.close)
        run.wait_for(lambda: run.shows("at least 80 columns"), "the size notice")
        run.resize(25, 80)
        run.screen.resize(25, 80)
        run.child.send_signal(signal.SIGWINCH)
        run.wait_for(lambda: run.shows("Probe title"), "the repaint after the resize")
        self.assertEqual(run.screen.buffer[0][0].data, "╔")

    def test_termlog_records_the_bytes_sent(self):
        with tempfile.TemporaryDirectory() as folder:
            log = os.path.join(folder, "term.log")
            run = self.start(env={"SUITE_TERMLOG": log})
            os.write(run.master, b"q")
            self.assertEqual(run.finish(), 0)
            with open(log, "rb") as f:
                self.assertEqual(f.read(), bytes(run.received))


if __name__ == "__main__":
    PROBE = sys.argv.pop(1)
    unittest.main(verbosity=2)

// The report output: where a report goes (the screen, the printer or a disk
// file), and the character sink that every report passes its text through.
// The sink collects characters into lines and keeps a column counter for
// callers that place text in columns. On the screen a line is at most 80
// characters and a window-full of 22 lines ends with a "CR More  Esc Exit"
// pause; on the printer and on disk a line is at most 256 characters, every
// line is written, and line ends are CR LF. Esc at a pause stops all further
// output until the report is closed.
//
// The state is one record per program, kept from one report to the next:
// the destination chosen last is offered first next time.
#pragma once

#include <cstdint>

#include <string_view>

namespace dishbook {

// Prints `text` as it stands, as RPT_PRINTF("%s", text) would (any length).
// RPT_PRINTF, RPT_FIELD and RPT_TAB pass their characters this way: as if
// each went through RPT_PUTC, runs of characters that end no line at once.
void print_text(std::string_view text);

}  // namespace dishbook

// Asks for the destination in the " Output " window and opens it, at most
// three times: 1 Screen, 2 Printer, 3 Disk when the output is open, 0 when
// the user gave up (Esc in the window, which also makes Screen the next
// offer, or No to "Printing Error ... Continue With Program ?") or the third
// open failed. A printer that is not ready gets "Printer Not Ready - Please
// Check" and one more look, then the report goes to the screen. A disk file
// is asked for by name (see dishbook::report_file_name); it replaces a file
// of that name only when the report is closed whole.
std::int16_t OPEN_REPORT();

// Ends the last line, closes the destination and tells on the message line
// when it could not be written whole (a disk file is then left as it was).
// On the screen, unless Esc stopped the output, "End of Report - hit CR"
// waits for Enter; the output window goes. The line state starts afresh.
void CLOSE_REPORT();

namespace dishbook {

// Ends a report that is not whole (stopped by Esc, or its table could not
// be read) as CLOSE_REPORT does, but hands nothing over: a disk file of
// that name stays as it was.
void abandon_report();

}  // namespace dishbook

// Formats as printf does (at most 511 characters a call) and passes each
// character to RPT_PUTC.
[[gnu::format(printf, 1, 2)]] void RPT_PRINTF(const char* format, ...);

// Prints `text` up to its terminator but never more than `width`
// characters: fixed-width record fields need no terminator.
void RPT_FIELD(const char* text, std::int16_t width);

// Prints blanks while the column counter is below `column`; never moves
// back.
void RPT_TAB(std::int16_t column);

// Prints `count` line ends.
void RPT_NEWLINE(std::int16_t count);

// The character sink, the only writer of the destination: '\n' ends a line,
// so does a form feed on the screen (elsewhere it is stored as a character),
// and so does a full line (80 characters on the screen, 256 elsewhere). An
// empty line at the top of a screen page is not shown.
void RPT_PUTC(char ch);

// The paper alignment test: while the user answers yes to "Report Width is
// %d characters. Do you want a test run ? ", prints one page of `lines`
// lines whose first and last lines are `width` characters of dashes around
// "  LINE 1 of REPORT  " and "  LINE <lines> of REPORT  ".
void PAPER_TEST(std::int16_t lines, std::int16_t width);

// A yes/no question on screen line 24, formatted as printf does, the answer
// offered as yes; F1 shows help number `help`. 1 for yes, 0 for no.
[[gnu::format(printf, 2, 3)]] std::int16_t ASK_YN(std::int16_t help, const char* format, ...);

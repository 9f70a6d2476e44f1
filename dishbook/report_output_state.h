// The state of the report output, shared by the files that open, feed and
// close it (report_output.h is the front the report uses).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "dishbook/report_stream.h"

namespace dishbook {

// Where a report goes; the numbers are the choices of the " Output " window.
enum Destination : std::int16_t { kScreen = 0, kPrinter = 1, kDisk = 2 };

// The longest report line held: a screen line is shorter.
inline constexpr std::size_t kLineLimit = 256;
inline constexpr std::size_t kScreenLineLimit = 80;

struct ReportOutput {
  std::int16_t destination = kScreen;    // the one chosen last, offered first next time
  std::string path;                      // "CON", "PRN" or the disk file name
  std::unique_ptr<ReportStream> stream;  // the open printer or disk file; null for the screen
  std::int16_t column = 1;               // column (from 1) of the next character on the line
  std::int16_t screen_row = 1;           // row of the output window for the next screen line
  std::int16_t stop_key = 0;             // the key that answered the last screen pause
  std::array<char, kLineLimit> line{};   // characters of the line not written yet
  std::size_t length = 0;
};

// The program's one report output.
ReportOutput& report_output();

// True while Esc at a screen pause keeps every output operation from doing
// anything.
bool output_stopped();

// Puts the report output back as at program start (for tests).
void forget_report_output();

}  // namespace dishbook

namespace dishbook {

// Shows the completed line of the screen destination on the next row of
// the output window (an empty line at the top of a page is left out) and,
// when the page is full or `form_feed` ends a page that has lines, pauses
// with "CR More  Esc Exit" until Enter or Esc, which becomes the stop key;
// the next page starts on a cleared window.
void show_screen_line(ReportOutput& output, bool form_feed);

}  // namespace dishbook

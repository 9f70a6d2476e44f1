// The recipe report: one recipe to a 66-line page, the page heading with
// today's date and the page number, recipes in the order of the selected
// key and inside the active ranges. Pages are filled with empty lines and
// never ended by a form feed.
#pragma once

#include <cstdint>

namespace dishbook {

inline constexpr std::int16_t kPageLines = 66;
inline constexpr std::int16_t kBlockLines = 44;   // lines of one recipe
inline constexpr std::int16_t kHeadingLines = 5;

// What the report keeps from one print run to the next.
struct ReportRun {
  std::int16_t selected_key = 1;    // index of the recipe table to print in the order of
  std::int16_t line = kPageLines;   // lines used on the current page; a full page at start
  std::int32_t page = 1;            // number of the next page heading (a report may pass 32,767 pages)
  char previous_remarks[70] = {};   // remarks of the recipe printed last
  bool first_recipe = true;
};

// The program's report run.
ReportRun& report_run();

// Puts the report run back as at program start (for tests).
void forget_report_run();

}  // namespace dishbook

// One print run: asks for the destination, opens the recipe table, prints
// every recipe inside the ranges in the order of the selected key, and
// closes both. Esc while it runs ends it with "Report Program Aborted" and
// the page filled; a table that cannot be opened or read is told on the
// message line. A run to the printer or a disk file shows the recipe it is
// at on the message line meanwhile.
void PRINT_REPORT();

// Fills the current page to its 66th line and prints the heading of the
// next: an empty line, "PANTRIX RECIPES" from column 34, today's date as
// MMM-DD-YY from column 10 and "Page %3d" from column 69, two empty lines.
void REPORT_HEADING();

// Prints the 44-line block of REPORT_RECORD: number, name, category and
// preparation time, the ingredients in two columns (1-8 on the left, 9-15
// on the right), the instructions, the two hints and the remarks.
void PRINT_RECIPE();

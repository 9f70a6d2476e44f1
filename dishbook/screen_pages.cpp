// Report lines on the screen: one output window of 24 rows, 22 report lines
// a page on rows 1 to 22, the pause prompt on row 24.
#include "dishbook/report_output_state.h"
#include "screen/core/drawing.h"
#include "screen/core/key_codes.h"
#include "screen/core/keyboard.h"
#include "screen/core/window_stack.h"

namespace dishbook {
namespace {

constexpr std::int16_t kPauseRow = 23;  // a page is full when the next line would go here
constexpr std::int16_t kPromptRow = 24;
constexpr std::int16_t kPromptColumn = 60;
constexpr std::int16_t kWindowRows = 24;
constexpr std::int16_t kWindowColumns = 80;

void pause_for_next_page(ReportOutput& output) {
  FDISP_W(kPromptRow, kPromptColumn, 2, kWindowColumns, "CR More  Esc Exit");
  std::int16_t key = 0;
  while (key != screen::key_code::enter && key != screen::key_code::esc) key = INCHAR();
  output.stop_key = key;
  // The next page is composed in a private copy and shown in one update.
  if (key == screen::key_code::enter) DUP_W();
  CLRBOX_W(1, 1, 1, kWindowRows, kWindowColumns);
  output.screen_row = 1;
}

}  // namespace

void show_screen_line(ReportOutput& output, bool form_feed) {
  // An empty line counts below the first row, unless it is the line end
  // after a line that filled all 80 columns.
  const bool counted = output.length > 0 || (output.screen_row > 1 && output.column < 80);
  if (counted) {
    FDISP_W(output.screen_row, 1, 1, static_cast<std::int16_t>(output.length), output.line.data());
    ++output.screen_row;
  }
  if (output.screen_row >= kPauseRow || (form_feed && output.screen_row > 1)) pause_for_next_page(output);
}

}  // namespace dishbook

// The Ranges menu and the FROM/TO windows of its ranges.
#include <array>
#include <cstdlib>

#include "dishbook/report_ranges.h"
#include "screen/core/drawing.h"
#include "screen/widgets/field_entry.h"
#include "screen/core/key_codes.h"
#include "screen/widgets/option_list.h"
#include "screen/core/screen_state.h"
#include "screen/core/window_stack.h"

namespace dishbook {
namespace {

constexpr std::int16_t kRangesHelp = 4;
constexpr std::int16_t kNumberWidth = 5;
constexpr std::int16_t kNumberHelp = 26;

// Position in this list decides which range is edited: entry 0 is the number range, entries 1 to 4
// use the text range one place lower. The null label ends the list.
constexpr std::array<OPTREC, 6> kRangeChoices = {{
    {4, 3, "No."},
    {5, 3, "nAme"},
    {6, 3, "Catagory"},
    {7, 3, "1 Ingredient 1"},
    {8, 3, "2 Ingredient 2"},
    {3, 5, nullptr},
}};

// Width and FROM help number of the text ranges, in menu order after "No.".
struct TextRangeEntry {
  std::int16_t width;
  std::int16_t help;
};
// Help numbers go up in twos because the TO field shows the number after its FROM field: 28 and 29
// for the first entry, 30 and 31 for the second.
constexpr std::array<TextRangeEntry, 4> kTextRangeEntries = {{{30, 28}, {20, 30}, {30, 32}, {30, 34}}};

// Where a FROM/TO window of a field `width` wide stands and where its two
// fields are.
struct RangeWindow {
  std::int16_t row = 11;
  std::int16_t col = 30;
  std::int16_t rows = 5;
  std::int16_t cols = 0;
  // Leaves one blank after the six-character labels that start in column 2.
  std::int16_t field_col = 9;
  std::int16_t from_row = 2;
  std::int16_t to_row = 4;
};

// Up to 41 characters the window stays at column 30. From 42 to 71 it moves left so that its right
// edge stays on screen column 80: width 50 gives column 22 and 59 columns. From 72 on, each field
// goes on the row below its label.
RangeWindow text_range_window(std::int16_t width) {
  RangeWindow window;
  window.cols = static_cast<std::int16_t>(width + 9);
  if (width >= 42 && width <= 71) window.col = static_cast<std::int16_t>(72 - width);
  if (width >= 72) {
    window.col = 3;
    window.rows = 6;
    window.cols = static_cast<std::int16_t>(width + 2);
    window.field_col = 2;
    window.from_row = 3;
    window.to_row = 5;
  }
  return window;
}

void open_range_window(const RangeWindow& window) {
  CREATE_W(window.row, window.col, window.rows, window.cols);
  BORDER_W(BOXSET, 5);
  DISP_W(2, 2, 1, "FROM :");
  DISP_W(4, 2, 1, "  TO :");
}

// One bound of the number range: its value once Enter ended the field.
std::int16_t edit_number(std::int16_t row, std::int16_t help, std::int16_t& value) {
  char typed[kNumberWidth + 1] = "";
  const std::int16_t ended = INPUT_W(row, 9, 2, kNumberWidth, help, "0I", typed);
  // An empty field gives 0. The value is stored whatever INPUT_W returned, so callers must go by
  // the returned result.
  value = static_cast<std::int16_t>(std::atoi(typed));
  return ended;
}

}  // namespace
}  // namespace dishbook

void RANGE_TEXT(std::int16_t width, std::int16_t help, char* from, char* to, std::int16_t& status) {
  const dishbook::RangeWindow window = dishbook::text_range_window(width);
  dishbook::open_range_window(window);
  // `status` is read here before it is set: an active range keeps its earlier bounds for editing,
  // any other starts with both empty.
  if (status != dishbook::kRangeActive) {
    from[0] = '\0';
    to[0] = '\0';
  }
  status = INPUT_W(window.from_row, window.field_col, 2, width, help, "AA", from, screen::key_code::esc);
  // TO is asked for only when FROM ended with kRangeActive. `status` keeps the result of the last
  // field asked, so both must end that way for the range to be active.
  if (status == dishbook::kRangeActive) {
    status = INPUT_W(window.to_row, window.field_col, 2, width, static_cast<std::int16_t>(help + 1), "AA", to,
                     screen::key_code::esc);
  }
  DELETE_W();
}

// `width` sizes only the window (5 gives 15 columns); the fields take kNumberWidth. Earlier bounds
// are not offered again, because each field starts empty.
void RANGE_NUM(std::int16_t width, std::int16_t help, std::int16_t& from, std::int16_t& to, std::int16_t& status) {
  dishbook::RangeWindow window;
  window.cols = static_cast<std::int16_t>(width + 10);
  dishbook::open_range_window(window);
  status = dishbook::edit_number(window.from_row, help, from);
  if (status == dishbook::kRangeActive) {
    status = dishbook::edit_number(window.to_row, static_cast<std::int16_t>(help + 1), to);
  }
  DELETE_W();
}

void RANGE_MENU() {
  CREATE_W(4, 23, 9, 34);
  BORDER_W(0, 5);
  DISP_W(2, 14, 1, "Ranges");
  UNDERLN_W(3, 1, 5, 34);
  dishbook::ReportRanges& ranges = dishbook::report_ranges();
  std::int16_t offered = 0;
  for (;;) {
    const std::int16_t chosen = DO_OPTIONS(dishbook::kRangeChoices.data(), offered, dishbook::kRangesHelp);
    if (chosen < 0) break;
    if (chosen == 0) {
      RANGE_NUM(dishbook::kNumberWidth, dishbook::kNumberHelp, ranges.number.from, ranges.number.to,
                ranges.number.status);
    } else {
      const auto& entry = dishbook::kTextRangeEntries[static_cast<std::size_t>(chosen - 1)];
      dishbook::TextRange& range = ranges.texts[static_cast<std::size_t>(chosen - 1)];
      RANGE_TEXT(entry.width, entry.help, range.from, range.to, range.status);
    }
    // The menu comes back on the range just edited.
    offered = chosen;
  }
  DELETE_W();
}

/*
 * Lets the user pick one label from a list and turns the pick into a key number counted from 1.
 * The geometry is worked out first, without touching the screen, and the window is then drawn and
 * run from that result. The choice is remembered between calls as an index from 0, so the next
 * window opens on it.
 */
#include "dishbook/report_key_selection.h"

#include <algorithm>
#include <cstring>

#include "screen/core/drawing.h"
#include "screen/widgets/option_list.h"
#include "screen/core/screen_state.h"
#include "screen/core/window_stack.h"

namespace dishbook {
namespace {

constexpr std::int16_t kKeyHelp = 2;
constexpr std::int16_t kLabelsPerColumn = 10;
constexpr std::int16_t kLabelsBeforeCutting = 20;
constexpr std::size_t kCutLabel = 10;
constexpr const char* kTitle = " Report Key Selection ";

std::int16_t last_choice = 0;  // entry chosen last, offered first next time

std::int16_t longest(const std::vector<ReportKeyLayout::Entry>& entries) {
  std::size_t m = 0;
  for (const auto& entry : entries) m = std::max(m, entry.label.size());
  return static_cast<std::int16_t>(m);
}

}  // namespace

const char* const REPORT_KEY_LABELS[kReportKeyCount] = {"No.",            "Name",           "Catagory",
                                                        "1 Ingredient 1", "2 Ingredient 2", "3 Ingredient 3"};

// The six report labels have a longest of 14, so one column needs 16 columns, and the title raises
// that to 24; the window gets 10 rows and starts at screen column 28. With 25 labels cut to 10
// characters there are three columns, 34 wide in all, and label index 12 goes to row 6, column 13.
ReportKeyLayout report_key_layout(const char* const* labels, std::int16_t count) {
  ReportKeyLayout layout;
  for (std::int16_t i = 0; i < count; ++i) layout.entries.push_back({labels[i], 0, 0});
  if (count > kLabelsBeforeCutting) {
    for (auto& entry : layout.entries) {
      // The size test matters because resize would pad a shorter label with NULs. Cutting comes
      // before measuring, so the columns shrink with the labels.
      if (entry.label.size() > kCutLabel) entry.label.resize(kCutLabel);
    }
  }
  const std::int16_t m = longest(layout.entries);
  for (std::int16_t i = 0; i < count; ++i) {
    auto& entry = layout.entries[static_cast<std::size_t>(i)];
    entry.row = static_cast<std::int16_t>(4 + i % kLabelsPerColumn);
    entry.col = static_cast<std::int16_t>((m + 1) * (i / kLabelsPerColumn) + 2);
  }
  const std::int16_t columns = static_cast<std::int16_t>((count + kLabelsPerColumn - 1) / kLabelsPerColumn);
  const auto narrowest = static_cast<std::int16_t>(std::strlen(kTitle) + 2);
  layout.cols = std::max(static_cast<std::int16_t>(columns * m + (columns - 1) + 2), narrowest);
  layout.rows = static_cast<std::int16_t>(count <= kLabelsPerColumn ? count + 4 : 14);
  layout.left = static_cast<std::int16_t>(40 - layout.cols / 2);
  return layout;
}

void forget_report_key_choice() { last_choice = 0; }

}  // namespace dishbook

std::int16_t REPORT_KEY_SELECT(const char* const* labels, std::int16_t count) {
  const dishbook::ReportKeyLayout layout = dishbook::report_key_layout(labels, count);
  std::vector<OPTREC> choices;
  // The option records point into the strings held by `layout`, so the loop must take entries by
  // reference and `layout` must outlive `choices`.
  for (const auto& entry : layout.entries) choices.push_back({entry.row, entry.col, entry.label.c_str()});
  choices.push_back({3, 5, nullptr});

  // The window is named by an empty record each time, so it always opens in
  // its own place; the record outlives the window, which the stack frees later.
  static WINPOS unnamed;
  unnamed = WINPOS{};
  NCREATE_W(layout.top, layout.left, layout.rows, layout.cols, &unnamed);
  BORDER_W(BOXSET, 5);
  CENTER_W(2, 2, 2, static_cast<std::int16_t>(layout.cols - 2), "%s", dishbook::kTitle);
  UNDERLN_W(3, 1, 5, layout.cols);
  const std::int16_t chosen = DO_OPTIONS(choices.data(), dishbook::last_choice, dishbook::kKeyHelp);
  DELETE_W();
  // A negative result also resets the remembered entry to the first. Index 2 is returned as key 3.
  dishbook::last_choice = chosen < 0 ? 0 : chosen;
  return static_cast<std::int16_t>(dishbook::last_choice + 1);
}

/*
 * Shows the report on recipes that do not fit and asks whether to cut them, skip them or import
 * nothing. The report is broken to the window's width once, before the loop, and scrolling then
 * counts these broken lines, not the original ones. `first`, the top line in view, is the only
 * state that the keys change until a choice ends the loop.
 */
#include "recipes/editor/report_window.h"

#include <algorithm>

#include "recipes/editor/help_numbers.h"
#include "screen/core/drawing.h"
#include "screen/widgets/help_request.h"
#include "screen/core/key_codes.h"
#include "screen/widgets/key_legend.h"
#include "screen/core/keyboard.h"
#include "screen/core/screen_state.h"
#include "screen/core/window_stack.h"

namespace recipes {
namespace {

namespace key = screen::key_code;

constexpr std::int16_t kTop = 3;
constexpr std::int16_t kRows = 20;  // screen rows 3-22
constexpr std::int16_t kColumns = 78;
constexpr std::int16_t kFirstTextRow = 4;
constexpr std::int16_t kTextRows = kRows - kFirstTextRow;  // window rows 4-19
constexpr const char* kLegend =
    "^Arrows^,^PgUp^,^PgDn^ Scroll  ^C^ Cut to fit  ^S^ Skip them  ^Esc^ Import nothing";

void show_lines(const std::vector<std::string>& lines, int first) {
  for (std::int16_t row = 0; row < kTextRows; ++row) {
    const auto at = static_cast<std::size_t>(first + row);
    // Rows past the end are written empty, so a report shorter than the window leaves no old text
    // in them.
    NDISP_W(static_cast<std::int16_t>(kFirstTextRow + row), 2, 1, kColumns - 2,
            at < lines.size() ? lines[at].c_str() : "");
  }
}

// The first line shown after a scrolling key, within the report.
int scrolled(std::int16_t pressed, int first, int lines) {
  // The last full window: 40 lines stop at 40 - 16 = 24, and 16 or fewer do not scroll at all. A
  // page key moves 15 lines, so one line stays in view as a link to the page before.
  const int last_first = std::max(0, lines - kTextRows);
  if (pressed == key::up) first -= 1;
  if (pressed == key::down) first += 1;
  if (pressed == key::page_up) first -= kTextRows - 1;
  if (pressed == key::page_down) first += kTextRows - 1;
  if (pressed == key::home) first = 0;
  if (pressed == key::end) first = last_first;
  return std::clamp(first, 0, last_first);
}

// The report's lines broken to the width of the window, a broken line
// going on indented under its beginning, so that every line shows whole.
std::vector<std::string> shown_lines(const std::vector<std::string>& report) {
  constexpr std::size_t kWidth = kColumns - 2;
  std::vector<std::string> lines;
  for (const std::string& line : report) {
    if (line.size() <= kWidth) {
      lines.push_back(line);
      continue;
    }
    // Continuation lines stand 4 columns deeper than their beginning, at most 12: two leading
    // blanks give 6. For a line of blanks only, the search result is huge and the limit of 8 takes
    // over.
    const std::size_t indent = std::min<std::size_t>(line.find_first_not_of(' '), 8) + 4;
    std::string rest = line;
    while (rest.size() > kWidth) {
      std::size_t cut = rest.rfind(' ', kWidth);
      // A blank inside the indent would split off an empty piece and leave the rest no shorter, so
      // the loop would not end. Such a line is cut at the full width instead: 100 characters
      // without a blank become 76, then 4 + 24.
      if (cut == std::string::npos || cut <= indent) cut = kWidth;
      lines.push_back(rest.substr(0, cut));
      // Blanks at the break are dropped, so the next piece starts at its indent. If nothing but
      // blanks follows, the rest goes on from the cut.
      const std::size_t next = rest.find_first_not_of(' ', cut);
      rest = std::string(indent, ' ') + rest.substr(next == std::string::npos ? cut : next);
    }
    lines.push_back(rest);
  }
  return lines;
}

}  // namespace

std::optional<Overflow> choose_overflow(const std::string& heading, const std::vector<std::string>& report) {
  const std::vector<std::string> lines = shown_lines(report);
  CREATE_W(kTop, 2, kRows, kColumns);
  BORDER_W(BOXSET, 5);
  NDISP_W(2, 2, 2, kColumns - 2, heading.c_str());
  UNDERLN_W(3, 1, 5, kColumns);
  KEYS_W(kLegend);
  int first = 0;
  std::optional<Overflow> chosen;
  for (;;) {
    show_lines(lines, first);
    const std::int16_t pressed = INCHAR();
    if (pressed == 'c' || pressed == 'C') {
      chosen = Overflow::kCut;
      break;
    }
    if (pressed == 's' || pressed == 'S') {
      chosen = Overflow::kSkip;
      break;
    }
    // `chosen` is still empty here, which tells the caller to import nothing.
    if (pressed == key::esc) break;
    if (pressed == key::f1) HELP_MSG(kCutReportHelp);
    first = scrolled(pressed, first, static_cast<int>(lines.size()));
  }
  DELETE_W();
  return chosen;
}

}  // namespace recipes

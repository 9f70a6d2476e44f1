// The viewer's window: the view state (first line shown, left offset, end
// marker), the keys that scroll it, and the repaint of its text rows.
#include <algorithm>
#include <cstring>

#include "help/store/help_format.h"
#include "help/viewer/help_text_layout.h"
#include "help/viewer/help_viewer.h"
#include "help/viewer/help_window.h"
#include "screen/core/key_codes.h"
#include "screen/widgets/key_legend.h"
#include "screen/core/keyboard.h"
#include "screen/core/window_stack.h"

namespace {

namespace key = screen::key_code;
constexpr std::int16_t kF2 = key::f1 + 1;

constexpr const char* kViewerLegend = "^Arrows^,^PgUp^,^PgDn^ Scroll text   ^F2^ Options   ^Esc^ Exit";
constexpr const char* kEndMarker = "*** End of Help ***";
constexpr std::int16_t kShownLineLength = help::kLineBufferSize;  // the largest left offset is this - width
using help::format::kFormFeed;

// What the text rows show; starts afresh with every request.
struct ViewState {
  std::int16_t first_line = 1;   // number (from 1) of the text line in the top text row
  std::int16_t left_offset = 0;  // characters hidden at the left of every line
  bool end_flag = false;         // the next repaint shows the end marker
};
ViewState view;

// The scrolling limits of a window over the current text.
struct ScrollLimits {
  std::int16_t text_rows = 0;    // v: height - 2
  std::int16_t last_first = 1;   // M: the first line that shows the end of the text
  std::int16_t last_offset = 0;  // the largest left offset
};

ScrollLimits limits_of(const HELP_HEADER& header) {
  ScrollLimits limits;
  limits.text_rows = static_cast<std::int16_t>(header.height - 2);
  const std::int16_t lines = help::count_lines(H_BUFFER, TEXT_SIZE());
  if (lines > limits.text_rows) limits.last_first = static_cast<std::int16_t>(lines - limits.text_rows + 1);
  limits.last_offset = static_cast<std::int16_t>(kShownLineLength - header.width);
  return limits;
}

bool is_scrolling_key(std::int16_t code) {
  switch (code) {
    case key::left: case key::right: case key::up: case key::down:
    case key::page_up: case key::page_down: case key::home: case key::end:
      return true;
    default:
      return false;
  }
}

void scroll(std::int16_t code, const ScrollLimits& limits) {
  const std::int16_t page = static_cast<std::int16_t>(limits.text_rows - 1);  // one line of the page stays in view
  std::int16_t& first = view.first_line;
  std::int16_t& offset = view.left_offset;
  switch (code) {
    case key::left: if (offset > 0) --offset; break;
    case key::right: if (offset < limits.last_offset) ++offset; break;
    case key::up: first = std::max<std::int16_t>(1, static_cast<std::int16_t>(first - 1)); break;
    case key::down: first = std::min(limits.last_first, static_cast<std::int16_t>(first + 1)); break;
    case key::page_up: first = std::max<std::int16_t>(1, static_cast<std::int16_t>(first - page)); break;
    case key::page_down: first = std::min(limits.last_first, static_cast<std::int16_t>(first + page)); break;
    case key::home: first = 1; offset = 0; break;
    case key::end: first = limits.last_first; offset = 0; break;
    default: break;
  }
}

// Waits for a key the viewer acts on; the others are ignored.
std::int16_t next_handled_key() {
  for (;;) {
    const std::int16_t code = INCHAR();
    if (code == key::esc || code == kF2 || is_scrolling_key(code)) return code;
  }
}

}  // namespace

void DISPLAY(const HELP_HEADER& header) {
  char line[help::kLineBufferSize];
  std::int16_t next = 0;
  for (std::int16_t taken = 0; taken < view.first_line; ++taken) next = GETLINE(next, line, sizeof line);
  const std::int16_t columns = static_cast<std::int16_t>(header.width - 2);
  for (std::int16_t row = 2; row <= header.height - 1; ++row) {
    const std::size_t length = std::strlen(line);
    const std::size_t skipped = std::min<std::size_t>(static_cast<std::size_t>(view.left_offset), length);
    const std::size_t cut = skipped + static_cast<std::size_t>(std::max<std::int16_t>(columns, 0));
    if (cut < length) line[cut] = '\0';
    help::show_line(row, 2, header.display_attr, columns, line + skipped, header.tab_setting);
    next = GETLINE(next, line, sizeof line);
  }
  if (view.end_flag) {
    help::show_line(static_cast<std::int16_t>(header.height - 1), 2, header.display_attr, columns, kEndMarker,
                    header.tab_setting);
    view.end_flag = false;
  }
}

void DISPLAY_HELP(HELP_HEADER& header) {
  help::fit_on_screen(header);
  ScrollLimits limits = limits_of(header);
  SETUP_W(header);
  view = ViewState{};
  KEYS_W(kViewerLegend);
  for (;;) {
    DISPLAY(header);
    const std::int16_t code = next_handled_key();
    if (code == key::esc) {
      DELETE_W();
      return;
    }
    if (code == kF2) {
      // The menu may have changed the arrangement and the text; the view
      // keeps its place (a shorter text may show empty rows until scrolled).
      POPUP_MENU(header);
      KEYS_W(kViewerLegend);
      limits = limits_of(header);
      help::draw_frame(header);
    } else {
      scroll(code, limits);
    }
    if (view.first_line == limits.last_first && H_BUFFER[0] != kFormFeed) view.end_flag = true;
  }
}

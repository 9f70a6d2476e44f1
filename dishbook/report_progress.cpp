/*
 * Holds a one-row window for its lifetime: the constructor opens it on top of the window stack and
 * the destructor deletes the top one, so windows opened in between must be gone by then.
 */
#include "dishbook/report_progress.h"

#include <cstdio>
#include <cstring>

#include "screen/core/drawing.h"
#include "screen/core/keyboard.h"
#include "screen/core/window_stack.h"

namespace dishbook {
namespace {

constexpr std::int16_t kLineWidth = 80;
constexpr std::int16_t kAttribute = 2;
constexpr std::int16_t kTextColumn = 2;
constexpr std::int16_t kKeyColumn = 70;
// 70 - 2 - 1 = 67 characters, columns 2 to 68; longer text is cut there and column 69 stays blank
// before the key.
constexpr std::int16_t kTextWidth = kKeyColumn - kTextColumn - 1;
constexpr std::chrono::milliseconds kInterval{100};

}  // namespace

ProgressLine::ProgressLine(const std::string& target) : target_(target) {
  CREATE_W(24, 1, 1, kLineWidth);
  REPHORIZ_W(1, 1, kAttribute, kLineWidth, ' ');
  FDISP_W(1, kKeyColumn, kAttribute, kLineWidth - kKeyColumn + 1, "Esc Stops");
}

ProgressLine::~ProgressLine() { DELETE_W(); }

void ProgressLine::show(const RECIPE_REC& recipe) {
  char text[128];
  const int name_length = static_cast<int>(strnlen(recipe.NAME, sizeof recipe.NAME));
  std::snprintf(text, sizeof text, "Printing to %s ... recipe %d %.*s", target_.c_str(), recipe.NUMBER, name_length,
                recipe.NAME);
  NDISP_W(1, kTextColumn, kAttribute, kTextWidth, text);
  const auto now = std::chrono::steady_clock::now();
  // The window already holds the new text, so a skipped update loses only a moment on the
  // terminal.
  if (shown_at_ && now - *shown_at_ < kInterval) return;
  shown_at_ = now;
  screen::bring_screen_up_to_date();
}

}  // namespace dishbook

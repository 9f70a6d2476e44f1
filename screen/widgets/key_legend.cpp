/*
 * Draws the key legend into row 0 of the current window in one pass over the text: blanks first,
 * then the left part from column 2, then the right-aligned part. No state is kept between calls.
 */
#include "screen/widgets/key_legend.h"

#include <cstdint>
#include <cstring>

#include "screen/core/screen_state.h"
#include "screen/core/window_stack.h"

namespace {

constexpr std::int16_t kStatusRow = 0;
constexpr std::int16_t kPlainAttribute = screen::attribute::kBright;
constexpr std::int16_t kHighlightAttribute = screen::attribute::kHighlight;
constexpr std::int16_t kFirstColumn = 2;
constexpr std::int16_t kLastColumn = 80;
constexpr std::int16_t kRightPartEnd = 79;  // the right-aligned part ends here

void poke(std::int16_t col, std::int16_t attr, char c) {
  POKE_W(kStatusRow, col, attr, static_cast<unsigned char>(c));
}

}  // namespace

void KEYS_W(const char* legend) {
  if (WINPTR == nullptr) return;
  // Comes before any poke, since the window may not have its status line yet.
  const bool flush_after = screen::give_status_line();
  // The legend writes only the cells it needs, so an older, longer one would show through without
  // these blanks.
  for (std::int16_t col = 1; col <= kLastColumn; ++col) poke(col, kPlainAttribute, ' ');

  const char* text = legend == nullptr ? "" : legend;
  bool highlighted = false;
  std::int16_t col = kFirstColumn;
  for (; *text != '\0' && *text != '>' && col <= kLastColumn; ++text) {
    if (*text == '^') {
      highlighted = !highlighted;
      continue;
    }
    poke(col++, highlighted ? kHighlightAttribute : kPlainAttribute, *text);
  }
  if (*text == '>') {
    const char* right = text + 1;
    const int length = static_cast<int>(std::strlen(right));
    for (int i = 0; i < length; ++i) {
      // For " SELECT ", 8 characters long, the cells run from 79 - 8 + 1 = 72 to 79. A part longer
      // than 79 loses its beginning.
      const int at = kRightPartEnd - length + 1 + i;
      if (at >= 1) poke(static_cast<std::int16_t>(at), kHighlightAttribute, right[i]);
    }
  }
  if (flush_after) FLUSHSCR();
}

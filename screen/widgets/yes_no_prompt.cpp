/*
 * Runs the yes/no prompt as a loop that repaints the answer, reads one key and lets the key change
 * the answer, end the loop or both. The answer lives in a local until the end; the ending key goes
 * out through ICHAR.
 */
#include "screen/widgets/yes_no_prompt.h"

#include "screen/core/drawing.h"
#include "screen/widgets/field_entry.h"
#include "screen/widgets/help_request.h"
#include "screen/core/key_codes.h"
#include "screen/core/keyboard.h"
#include "screen/core/screen_state.h"

namespace screen {
namespace {

constexpr std::int16_t kAnswerAttribute = attribute::kMoving;  // yes/no answers while asked
constexpr std::int16_t kAnswerCells = 3;
constexpr std::int16_t kEditCursor = 1;

void show_answer(std::int16_t row, std::int16_t col, bool yes) {
  NDISP_W(row, col, kAnswerAttribute, kAnswerCells, yes ? "YES" : "NO");
}

}  // namespace

std::int16_t ask_yes_no(std::int16_t row, std::int16_t col, std::int16_t help,
                        std::int16_t answer, std::span<const std::int16_t> exit_keys) {
  // The value returned here is handed back to CURSOR after the loop.
  const std::int16_t cursor_before = CURSOR(kEditCursor);
  bool yes = answer != 0;
  std::int16_t key = 0;
  for (bool asking = true; asking;) {
    show_answer(row, col, yes);
    MOVETO_W(row, col);
    key = INCHAR();
    switch (key) {
      case 'Y':
      case 'y':
        yes = true;
        asking = false;
        break;
      case 'N':
      case 'n':
        yes = false;
        asking = false;
        break;
      case key_code::enter:
        asking = false;
        break;
      case ' ':
        yes = !yes;
        break;
      case key_code::f1:
        HELP_MSG(help);
        break;
      default:
        // Reached only by keys without a case above, so a blank or F1 listed among the exit keys
        // still toggles or shows help.
        asking = !is_exit_key(exit_keys, key);
        break;
    }
  }
  ICHAR = key;
  CURSOR(cursor_before);
  show_answer(row, col, yes);
  return yes ? 1 : 0;
}

}  // namespace screen

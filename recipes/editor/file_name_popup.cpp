/*
 * Asks for a file name in a popup window and returns it without outer blanks, or nothing after Esc
 * or a blank entry.
 */
#include "recipes/editor/file_name_popup.h"

#include <cstring>

#include "screen/core/drawing.h"
#include "screen/widgets/field_entry.h"
#include "screen/core/key_codes.h"
#include "screen/core/screen_state.h"
#include "screen/core/window_stack.h"

namespace recipes {
namespace {

constexpr std::int16_t kRows = 6;
constexpr std::int16_t kColumns = 64;
constexpr std::int16_t kNameWidth = 54;

WINPOS popup_place{};  // where the user moved the popup, for the run

}  // namespace

std::optional<std::string> ask_file_name(const char* title, const std::string& start, std::int16_t help) {
  // With 64 columns the popup starts at 41 - 32 = 9 and ends at 72, the middle of an 80-column
  // screen.
  NCREATE_W(9, static_cast<std::int16_t>(41 - kColumns / 2), kRows, kColumns, &popup_place);
  BORDER_W(BOXSET, 5);
  CENTER_W(2, 2, 2, kColumns - 2, "%s", title);
  UNDERLN_W(3, 1, 5, kColumns);
  DISP_W(5, 3, 1, "File: ");
  char name[kNameWidth + 1] = {};
  // Copies at most 54 characters into 55 zeroed ones, so a longer start is cut and still ends in a
  // zero.
  std::strncpy(name, start.c_str(), kNameWidth);
  const std::int16_t ended = INPUT_W(5, 9, 2, kNameWidth, help, "AA", name, screen::key_code::esc, 0);
  DELETE_W();
  if (ended != 0) return std::nullopt;
  std::string typed(name);
  // For blanks only, the search finds nothing and the erase empties the string.
  typed.erase(0, typed.find_first_not_of(' '));
  typed.erase(typed.find_last_not_of(' ') + 1);
  if (typed.empty()) return std::nullopt;
  return typed;
}

void forget_file_popup() { popup_place = WINPOS{}; }

}  // namespace recipes

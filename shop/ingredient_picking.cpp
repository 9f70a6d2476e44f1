#include "shop/ingredient_picking.h"

#include <cstdlib>

#include "data/table/numeric_picture.h"
#include "data/recipe_screen/recipe_field_places.h"
#include "runtime/core/fixed_field.h"
#include "runtime/services/message_line.h"
#include "screen/core/drawing.h"
#include "screen/widgets/field_entry.h"
#include "screen/core/key_codes.h"
#include "screen/widgets/key_legend.h"
#include "shop/grocery_list_file.h"
#include "shop/shopping_run.h"

namespace shop {
namespace {

using recipe_screen::kIngredientLines;
using screen::key_code::esc;
using screen::key_code::tab;

constexpr std::int16_t kEnteredWithEnter = 0;
constexpr std::int16_t kItemWidth = 30;
constexpr std::int16_t kShown = 5;  // attribute of a line being picked and of the added line

// The number prompt: on the legend row of the main window, where the number
// legend leaves room.
constexpr std::int16_t kNumberRow = 24, kNumberCol = 25, kNumberAttr = 2, kNumberWidth = 3, kNumberHelp = 5;

// Asks for the ingredient number until it is 1-15 or Esc; 0 for Esc.
std::int16_t ask_line_number() {
  for (;;) {
    char number[kNumberWidth + 1] = "";
    if (INPUT_W(kNumberRow, kNumberCol, kNumberAttr, kNumberWidth, kNumberHelp, "I+", number, esc, 0) == esc) return 0;
    const int line = std::atoi(number);
    if (line >= 1 && line <= kIngredientLines) return static_cast<std::int16_t>(line);
    ERRMSG("Valid Responses are %d thru %d or ESC", 1, kIngredientLines);
  }
}

// Shows line `line`'s list text for a last correction and adds it; returns
// the key that ended the entry (0 for Enter).
std::int16_t pick_line(std::int16_t line, const std::string& shown) {
  const recipe_screen::FieldPlace place = recipe_screen::ingredient_place(line);
  char edited[kItemWidth + 1];
  FSTRCPY(edited, shown.c_str(), kItemWidth);
  const std::int16_t ended = INPUT_W(place.row, place.col, kShown, kItemWidth, place.help, "AA", edited, esc, tab, 0);
  if (ended != kEnteredWithEnter) FSTRCPY(edited, shown.c_str(), kItemWidth);
  NDISP_W(place.row, place.col, kShown, kItemWidth, edited);
  LIST_ADD(edited);
  return ended;
}

enum class PassEnd { esc, restart };

// One pass of the walk from line `first`; `prompted` tells whether it
// showed any line.
PassEnd walk(std::int16_t first, bool& prompted) {
  prompted = false;
  std::int16_t line = first;
  while (line <= kIngredientLines) {
    const std::string text = list_text_of(run().recipe, line);
    if (!can_be_listed(text)) return PassEnd::restart;
    prompted = true;
    run().current_line = line;
    const std::int16_t ended = pick_line(line, text);
    if (ended == esc) return PassEnd::esc;
    if (ended == tab) {
      line = line > 1 ? static_cast<std::int16_t>(line - 1) : line;
    } else {
      ++line;
    }
  }
  return PassEnd::restart;
}

}  // namespace

std::string list_text_of(const RECIPE_REC& recipe, std::int16_t line) {
  char text[kItemWidth + 1];
  FSTRCPY(text, recipe.ITEM[line - 1], kItemWidth);
  const std::string whole = text;
  const std::size_t start = whole.find_first_not_of(',');
  if (start == std::string::npos) return "";
  const std::size_t comma = whole.find(',', start);
  return whole.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
}

bool can_be_listed(const std::string& text) {
  if (text.empty()) return false;
  const char first = text.front();
  return (first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z');
}

}  // namespace shop

void PICK_ITEMS() {
  using namespace shop;
  KEYS_W(kNumberLegend);
  const std::int16_t chosen = ask_line_number();
  run().selecting = true;
  if (chosen == 0) return;
  run().current_line = chosen;
  KEYS_W(kPickingLegend);
  std::int16_t first = chosen;
  for (;;) {
    bool prompted = false;
    if (walk(first, prompted) == PassEnd::esc) return;
    if (first == 1 && !prompted) return;  // line 1 cannot be listed: no walk would reach a prompt
    first = 1;
  }
}

void LIST_ADD(const char* text) {
  using namespace shop;
  ShoppingRun& state = run();
  ++state.line_counter;
  if (!can_be_listed(text)) return;
  DISP_W(18, 20, kShown, "ADDED: ");
  DISP_W(18, 27, kShown, "______________________________");
  NDISP_W(18, 27, kShown, kItemWidth, text);
  DISP_W(20, 20, kShown, "Recipe No.:");
  DISP_W(20, 32, kShown, "%s", FMT_PIC(state.recipe.NUMBER, recipe_screen::kNumberPicture));
  write_list(numbered_line(state.line_counter, text));
}

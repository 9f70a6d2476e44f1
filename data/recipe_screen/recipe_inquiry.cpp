#include "data/recipe_screen/recipe_inquiry.h"

#include <cstring>

#include "data/table/key_selection.h"
#include "data/recipe_screen/recipe_field_places.h"
#include "data/recipe_screen/search_key_entry.h"
#include "data/table/status_messages.h"
#include "screen/widgets/help_request.h"
#include "screen/core/key_codes.h"
#include "screen/widgets/key_legend.h"
#include "screen/core/keyboard.h"

namespace recipe_screen {
namespace {

using screen::key_code::enter;
using screen::key_code::esc;
using screen::key_code::f1;
using screen::key_code::tab;

constexpr std::int16_t kEnteredWithEnter = 0;  // what INPUT_W gives for an accepted Enter
constexpr std::int16_t kGaveUp = -1;           // KEY_SELECT's key number after Esc

// Waits on a shown recipe for Enter, Tab or Esc; F1 shows the screen's
// help, other keys go to its handler.
std::int16_t browse_key(const InquiryScreen& screen, const RECIPE_REC& shown) {
  for (;;) {
    const std::int16_t key = INCHAR();
    if (key == enter || key == tab || key == esc) return key;
    if (key == f1) {
      HELP_MSG(screen.browse_help);
    } else if (screen.other_key != nullptr) {
      screen.other_key(key, shown);
    }
  }
}

// The read that a key asks for: a search after Enter in the key field, the
// next recipe after Enter on a shown one, the previous one after Tab.
std::int16_t read_for(std::int16_t key, bool in_key_field, std::int16_t table, RECIPE_REC& recipe,
                      std::int16_t match) {
  if (key == tab) return TBL_PREV(table, &recipe);
  if (in_key_field) return find_recipe(table, recipe, match);
  return TBL_NEXT(table, &recipe);
}

}  // namespace

std::int16_t find_recipe(std::int16_t table, RECIPE_REC& recipe, std::int16_t match) {
  return match == data::kExactMatch ? TBL_EXACT(table, &recipe) : TBL_PART(table, &recipe);
}

bool find_one(std::int16_t table, RECIPE_REC& recipe, std::int16_t key, std::int16_t match,
              const InquiryScreen& screen) {
  for (;;) {
    std::memset(&recipe, 0, sizeof recipe);
    screen.clear();
    const std::int16_t ended = enter_search_key(recipe, key);
    if (ended == esc) return false;
    const std::int16_t result = ended == tab ? TBL_PREV(table, &recipe) : find_recipe(table, recipe, match);
    screen.show(recipe);
    if (SCRN_STATUS(result) == 0) return true;
  }
}

void inquire(std::int16_t table, RECIPE_REC& recipe, const InquiryScreen& screen) {
  std::int16_t key = 0;
  std::int16_t match = data::kPartialMatch;
  KEY_SELECT(RECIPE_KEYFIELDS, data::kRecipeKeyCount, key, match);
  if (key == kGaveUp) return;
  TBL_SELINX(table, key);
  std::memset(&recipe, 0, sizeof recipe);
  KEYS_W(screen.inquire_legend);

  std::int16_t pressed = enter_search_key(recipe, key);
  bool in_key_field = true;
  for (;;) {
    if (pressed == kEnteredWithEnter) pressed = enter;
    if (pressed == esc) {
      screen.clear();
      return;
    }
    const std::int16_t result = read_for(pressed, in_key_field, table, recipe, match);
    TBL_ULCKREC(table);
    screen.show(recipe);
    if (result == data::kTblOk) {
      KEYS_W(screen.browse_legend);
      pressed = browse_key(screen, recipe);
      in_key_field = false;
    } else {
      SCRN_STATUS(result);
      screen.clear();
      pressed = enter_search_key(recipe, key);
      in_key_field = true;
    }
  }
}

}  // namespace recipe_screen

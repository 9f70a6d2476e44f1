#include "recipes/editor/find_mode.h"

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "data/table/recipe_search.h"
#include "data/table/recipe_table.h"
#include "data/table/status_messages.h"
#include "data/table/table_search.h"
#include "recipes/editor/editor_modes.h"
#include "recipes/editor/editor_screen.h"
#include "recipes/editor/found_list.h"
#include "recipes/editor/help_numbers.h"
#include "runtime/services/message_line.h"
#include "screen/core/drawing.h"
#include "screen/core/key_codes.h"
#include "screen/core/keyboard.h"
#include "screen/core/screen_state.h"
#include "screen/core/window_stack.h"
#include "screen/widgets/field_entry.h"
#include "screen/widgets/help_request.h"
#include "screen/widgets/key_legend.h"

namespace recipes {
namespace {

namespace key = screen::key_code;

constexpr std::int16_t kNumberIndex = 1;  // the index an edit selects again
constexpr std::int16_t kPopupRows = 6;
constexpr std::int16_t kPopupColumns = 64;
constexpr std::int16_t kWordsWidth = 53;

WINPOS popup_place{};  // where the user moved the popup, for the run
std::string last_words;

// The words typed in the popup, or nothing after Esc or an empty field.
std::optional<std::string> ask_words() {
  KEYS_W(kFindLegend);
  NCREATE_W(9, std::int16_t(41 - kPopupColumns / 2), kPopupRows, kPopupColumns, &popup_place);
  BORDER_W(BOXSET, 5);
  CENTER_W(2, 2, 2, kPopupColumns - 2, "%s", "Find the recipes that hold every word");
  UNDERLN_W(3, 1, 5, kPopupColumns);
  DISP_W(5, 3, 1, "Words: ");
  char words[kWordsWidth + 1] = {};
  std::strncpy(words, last_words.c_str(), kWordsWidth);
  const std::int16_t ended = INPUT_W(5, 10, 2, kWordsWidth, kFindWordsHelp, "AA", words, key::esc, 0);
  DELETE_W();
  if (ended != 0) return std::nullopt;
  const data::WordSearch search(words);
  if (search.empty()) return std::nullopt;
  last_words = words;
  last_words.erase(last_words.find_last_not_of(' ') + 1);
  return last_words;
}

bool same_recipe(const RECIPE_REC& read, const data::FoundRecipe& listed) {
  return read.NUMBER == listed.number && std::memcmp(read.NAME, listed.name, sizeof read.NAME) == 0;
}

// Reads the listed recipe again into `recipe`; false after telling why it
// cannot be shown: gone, or no longer the recipe listed.
bool read_listed(std::int16_t table, const data::FoundRecipe& listed, RECIPE_REC& recipe) {
  RECIPE_REC read{};
  const std::int16_t result = data::read_record_number(table, listed.record, &read);
  TBL_ULCKREC(table);
  if (result != data::kTblOk && result != data::kTblNoRecord) {
    SCRN_STATUS(result);
    return false;
  }
  if (result == data::kTblNoRecord || !same_recipe(read, listed)) {
    ERRMSG("This recipe was changed or removed since it was found");
    return false;
  }
  recipe = read;
  return true;
}

// What the review of a found recipe ends with.
enum class ReviewEnd { kBackToList, kEdit, kChanged };

// Shows the recipes of the list from `chosen` on, paging with Enter and
// Tab; `chosen` follows. kChanged when a recipe could not be read.
ReviewEnd review_found(std::int16_t table, const std::vector<data::FoundRecipe>& found, std::size_t& chosen,
                       RECIPE_REC& recipe) {
  if (!read_listed(table, found[chosen], recipe)) return ReviewEnd::kChanged;
  KEYS_W(kFoundReviewLegend);
  for (;;) {
    show_form(recipe);
    const std::int16_t pressed = INCHAR();
    if (pressed == key::esc) return ReviewEnd::kBackToList;
    if (pressed == 'e' || pressed == 'E') return ReviewEnd::kEdit;
    if (pressed == key::f1) HELP_MSG(kFoundReviewHelp);
    if (pressed == key::page_down) show_pane(kSecondPage, &recipe);
    if (pressed == key::page_up) show_pane(kFirstPage, &recipe);
    if (pressed != key::enter && pressed != key::tab) continue;
    const bool on = pressed == key::enter;
    if (on ? chosen + 1 == found.size() : chosen == 0) {
      SCRN_STATUS(on ? data::kTblEnd : data::kTblTop);
      continue;
    }
    chosen = on ? chosen + 1 : chosen - 1;
    if (!read_listed(table, found[chosen], recipe)) return ReviewEnd::kChanged;
  }
}

// The place in the list found again of the recipe at `record`, else the
// nearest place to `chosen`.
std::size_t place_of(const std::vector<data::FoundRecipe>& found, std::int32_t record, std::size_t chosen) {
  for (std::size_t i = 0; i < found.size(); ++i)
    if (found[i].record == record) return i;
  return found.empty() ? 0 : std::min(chosen, found.size() - 1);
}

// The list of the recipes holding `words`, looked for again each time the
// list is shown, until the user leaves it or none holds them (told).
void show_found(std::int16_t table, const std::string& words) {
  std::size_t chosen = 0;
  std::int32_t kept = 0;  // the record whose line stays chosen when the list is made again
  for (;;) {
    const data::RecipesFound found = data::find_recipes(table, data::WordSearch(words));
    if (found.result != data::kTblOk) {
      SCRN_STATUS(found.result);
      return;
    }
    if (found.recipes.empty()) {
      ERRMSG("No recipe holds all of these words");
      return;
    }
    if (kept != 0) chosen = place_of(found.recipes, kept, chosen);
    const ListChoice choice = choose_found(found.recipes, words, chosen);
    if (choice == ListChoice::kLeave) return;
    RECIPE_REC recipe{};
    if (choice == ListChoice::kReview) {
      const ReviewEnd end = review_found(table, found.recipes, chosen, recipe);
      kept = found.recipes[chosen].record;
      clear_form();
      if (end != ReviewEnd::kEdit) continue;
    }
    kept = found.recipes[chosen].record;
    if (!read_listed(table, found.recipes[chosen], recipe)) continue;  // the record read last is the one written over
    edit_recipe(table, recipe, kNumberIndex);
    clear_form();
  }
}

}  // namespace

void find_by_words(std::int16_t table) {
  for (std::optional<std::string> words = ask_words(); words; words = ask_words()) show_found(table, *words);
  clear_form();
}

void forget_find() {
  popup_place = WINPOS{};
  last_words.clear();
}

}  // namespace recipes

#include "recipes/editor/editor_modes.h"

#include <cstring>

#include "data/table/key_selection.h"
#include "data/recipe_screen/recipe_inquiry.h"
#include "data/table/recipe_table.h"
#include "data/table/status_messages.h"
#include "recipes/editor/bottom_question.h"
#include "recipes/editor/editor_screen.h"
#include "recipes/editor/form_fields.h"
#include "recipes/editor/help_numbers.h"
#include "recipes/editor/recipe_form.h"
#include "recipes/editor/recipe_storing.h"
#include "screen/core/key_codes.h"
#include "screen/widgets/key_legend.h"

namespace recipes {
namespace {

constexpr std::int16_t kGaveUp = -1;  // KEY_SELECT's key number after Esc

bool same(const RECIPE_REC& a, const RECIPE_REC& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Turns the pane on a shown recipe (Review).
void turn_pane(std::int16_t key, const RECIPE_REC& shown) {
  if (key == screen::key_code::page_down) show_pane(kSecondPage, &shown);
  if (key == screen::key_code::page_up) show_pane(kFirstPage, &shown);
}

// The recipe screen of the editor for searching and paging.
recipe_screen::InquiryScreen editor_screen(const char* inquire_legend) {
  recipe_screen::InquiryScreen look;
  look.show = show_form;
  look.clear = clear_form;
  look.inquire_legend = inquire_legend;
  look.browse_legend = kReviewBrowseLegend;
  look.browse_help = kReviewHelp;
  look.other_key = turn_pane;
  return look;
}

// The key and match type of a search; false when the user gave up.
bool choose_key(std::int16_t table, std::int16_t& key, std::int16_t& match) {
  KEY_SELECT(RECIPE_KEYFIELDS, data::kRecipeKeyCount, key, match);
  if (key == kGaveUp) return false;
  TBL_SELINX(table, key);
  return true;
}

// What the user wants when leaving a changed form with Esc.
Answer leaving_answer() {
  return ask_on_bottom_line("Store this recipe before leaving it?", true, kStoreQuestionHelp);
}

// Runs the form on a new recipe until it is stored or left. False when the
// user leaves the Add mode.
bool add_one(std::int16_t table) {
  RECIPE_REC recipe{};
  const RECIPE_REC empty{};
  clear_form();
  int field = kNumberField;
  for (;;) {
    const bool leaving = fill_in(recipe, field, kAddLegend) == FormEnd::kLeave;
    if (leaving) {
      if (same(recipe, empty)) return false;
      const Answer answer = leaving_answer();
      if (answer == Answer::kEscape) continue;
      if (answer == Answer::kNo) return false;
    }
    if (store_new(table, recipe, field)) return !leaving;
  }
}

}  // namespace

void edit_recipe(std::int16_t table, RECIPE_REC& recipe, std::int16_t index) {
  const RECIPE_REC before = recipe;
  int field = kNumberField;
  for (;;) {
    if (fill_in(recipe, field, kEditLegend) == FormEnd::kLeave) {
      if (same(recipe, before)) return;
      const Answer answer = leaving_answer();
      if (answer == Answer::kEscape) continue;
      if (answer == Answer::kNo) return;
    }
    if (store_changed(table, recipe, before.NUMBER, index, field)) return;
  }
}

void add_recipes(std::int16_t table) {
  forget_pane();  // a new recipe starts on the first page, drawn once by the form's clearing
  while (add_one(table)) {
  }
  clear_form();
}

void edit_recipes(std::int16_t table) {
  std::int16_t key = 0;
  std::int16_t match = data::kPartialMatch;
  if (!choose_key(table, key, match)) return;
  RECIPE_REC recipe{};
  const recipe_screen::InquiryScreen look = editor_screen(kEditSearchLegend);
  for (;;) {
    KEYS_W(kEditSearchLegend);
    if (!recipe_screen::find_one(table, recipe, key, match, look)) break;
    TBL_ULCKREC(table);
    edit_recipe(table, recipe, key);
  }
  clear_form();
}

void review_recipes(std::int16_t table) {
  RECIPE_REC recipe{};
  recipe_screen::inquire(table, recipe, editor_screen(kReviewLegend));
}

void delete_recipes(std::int16_t table) {
  std::int16_t key = 0;
  std::int16_t match = data::kPartialMatch;
  if (!choose_key(table, key, match)) return;
  RECIPE_REC recipe{};
  const recipe_screen::InquiryScreen look = editor_screen(kDeleteSearchLegend);
  for (;;) {
    KEYS_W(kDeleteSearchLegend);
    if (!recipe_screen::find_one(table, recipe, key, match, look)) break;
    TBL_ULCKREC(table);
    if (ask_on_bottom_line("Delete this recipe?", false, kDeleteQuestionHelp) == Answer::kYes) {
      SCRN_STATUS(TBL_DELREC(table));
    }
  }
  clear_form();
}

}  // namespace recipes

/*
 * Checks the form's recipe and writes it to the table. Both ways of storing ask for a name first,
 * then settle the number, and write only when both hold. A refusal sets `field` to the entry to
 * correct, so the caller can go on in the form; a failed write leaves `field` alone.
 */
#include "recipes/editor/recipe_storing.h"

#include "data/table/numeric_picture.h"
#include "data/recipe_screen/recipe_field_places.h"
#include "data/table/status_messages.h"
#include "recipes/editor/bottom_question.h"
#include "recipes/editor/form_fields.h"
#include "recipes/editor/help_numbers.h"
#include "recipes/transfer/recipe_numbers.h"
#include "runtime/core/fixed_field.h"
#include "runtime/services/message_line.h"
#include "screen/core/drawing.h"

namespace recipes {
namespace {

constexpr std::int16_t kNumberIndex = 1;

// A name of blanks only counts as none.
bool has_name(const RECIPE_REC& recipe) {
  for (int i = 0; i < FSTRLEN(recipe.NAME, sizeof recipe.NAME); ++i) {
    if (recipe.NAME[i] != ' ') return true;
  }
  return false;
}

// When another recipe has the number: the warning, and the question
// whether to store it with that number all the same. True to go on.
bool number_accepted(std::int16_t table, const RECIPE_REC& recipe, int& field) {
  const std::int16_t found = TBL_DUPCHK(table, &recipe, kNumberIndex);
  if (found == data::kTblOk) return true;
  SCRN_STATUS(found);
  // Only a duplicate can be accepted by the user. Any other status from the check refuses the
  // recipe without a question.
  if (found == data::kTblDuplicate &&
      ask_on_bottom_line("Store it with this number all the same?", false, kDuplicateQuestionHelp) == Answer::kYes) {
    return true;
  }
  field = kNumberField;
  return false;
}

bool named(const RECIPE_REC& recipe, int& field) {
  if (has_name(recipe)) return true;
  ERRMSG("A recipe needs a name");
  field = kNameField;
  return false;
}

bool written(std::int16_t result) { return SCRN_STATUS(result) == 0; }

}  // namespace

bool store_new(std::int16_t table, RECIPE_REC& recipe, int& field) {
  if (!named(recipe, field)) return false;
  if (recipe.NUMBER == 0) {
    recipe.NUMBER = next_free_number(table);
    // 0 comes back when no number is free, and NUMBER is then 0 again, so a later try looks for
    // one anew.
    if (recipe.NUMBER == 0) {
      ERRMSG("Every number from 1 to 999 is in use: give it a number of its own");
      field = kNumberField;
      return false;
    }
    const recipe_screen::FieldPlace& place = recipe_screen::kNumberPlace;
    // The number was not typed, so its field on the screen has to be drawn here.
    DISP_W(place.row, place.col, place.attr, "%s", FMT_PIC(recipe.NUMBER, recipe_screen::kNumberPicture));
  }
  if (!number_accepted(table, recipe, field)) return false;
  return written(TBL_ADDREC(table, &recipe));
}

bool store_changed(std::int16_t table, RECIPE_REC& recipe, std::int16_t number_before, std::int16_t index,
                   int& field) {
  if (!named(recipe, field)) return false;
  // An unchanged number skips the check and its question: 12 left at 12 goes straight on, 12
  // changed to 15 is looked up.
  const bool checked = recipe.NUMBER == number_before || number_accepted(table, recipe, field);
  // Stands before the return so that the caller's index is selected again after a refusal too.
  TBL_SELINX(table, index);
  if (!checked) return false;
  return written(TBL_UPDREC(table, &recipe));
}

}  // namespace recipes

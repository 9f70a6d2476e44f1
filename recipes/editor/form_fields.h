// The 37 fields of the recipe form: where each stands on the editor's
// screen (editor_screen.h), how it is entered and its help number, in the
// order Tab goes through them: number, name, category, preparation time,
// the fifteen ingredient lines, the fifteen instruction lines, the two
// hints and the remarks.
#pragma once

#include <cstdint>

#include "data/recipe_screen/recipe_field_places.h"
#include "data/table/recipe_table.h"

namespace recipes {

inline constexpr int kFormFieldCount = 37;
inline constexpr int kNumberField = 0;
inline constexpr int kNameField = 1;
inline constexpr int kCatagoryField = 2;
inline constexpr int kPrepTimeField = 3;
inline constexpr int kFirstItemField = 4;   // ITEM1; ITEMk is field 3 + k
inline constexpr int kFirstHowField = 19;   // HOW1; HOWk is field 18 + k
inline constexpr int kHint1Field = 34;
inline constexpr int kHint2Field = 35;
inline constexpr int kRemarksField = 36;

// The first instruction line of the pane's second page.
inline constexpr std::int16_t kFirstHowOfSecondPage = 10;

struct FormField {
  recipe_screen::FieldPlace place;  // entry_type "RAA" for text, "I" or "I+" for the numbers
  std::int16_t page;                // 0: the upper part, always in view; else the pane's page
  std::int16_t lowest, highest;     // for the numbers: the values the file holds (3 places)
};

// Field `index` (0 to 36) of the form.
FormField form_field(int index);

// Where instruction line k (1-15) stands in the pane, on its page.
recipe_screen::FieldPlace instruction_place(std::int16_t k);
// The hints and the remarks, on the pane's second page.
recipe_screen::FieldPlace hint_place(std::int16_t k);
recipe_screen::FieldPlace remarks_place();

// The bytes of text field `index` of `recipe` (as wide as its place), or
// null for the two numbers; the number of a number field, or null.
char* text_of(RECIPE_REC& recipe, int index);
std::int16_t* number_of(RECIPE_REC& recipe, int index);

// Edits field `index` of `recipe` in its place (its page must be in view)
// with INPUT_W; Tab, Up, Down, PgUp, PgDn, F10 and Esc end it as well as
// Enter. Only Enter stores what was typed; a number outside the field's
// range is refused with a message and edited again. Returns 0 for Enter,
// else the key that ended the entry.
std::int16_t enter_form_field(RECIPE_REC& recipe, int index);

}  // namespace recipes

/*
 * Links a field's index in the form to all that is needed to edit it. form_field gives the place,
 * help number, entry type, page and range, while text_of and number_of point at the bytes in the
 * record. enter_form_field joins the two: text is edited straight in the record's own field, and a
 * number passes through a decimal buffer and is written back only after Enter and the range check.
 * The index constants must stay in rising order, since each test relies on the ones before it.
 */
#include "recipes/editor/form_fields.h"

#include <cstdio>
#include <cstdlib>

#include "data/table/numeric_picture.h"
#include "recipes/editor/editor_screen.h"
#include "recipes/editor/help_numbers.h"
#include "runtime/services/message_line.h"
#include "screen/core/drawing.h"
#include "screen/widgets/field_entry.h"
#include "screen/core/key_codes.h"

namespace recipes {
namespace {

namespace key = screen::key_code;
using recipe_screen::FieldPlace;

constexpr const char* kTextEntry = "RAA";  // any text, in the record's fixed field
constexpr std::int16_t kTextAttr = 5;
constexpr std::int16_t kPaneTop = 14;
constexpr std::int16_t kFieldColumn = 6;
constexpr std::int16_t kLowestNumber = -99;  // a number field of the file has 3 places
constexpr std::int16_t kHighestNumber = 999;

// The index runs through the whole form, not one group: HOW3 is field 21, so its help number is 45
// + 21 = 66.
std::int16_t help_of(int index) { return static_cast<std::int16_t>(kFirstFormFieldHelp + index); }

// Works on a copy of the place, so the shared place constants keep their own help number and entry
// type.
FieldPlace with_help(FieldPlace place, int index, const char* entry) {
  place.help = help_of(index);
  place.entry_type = entry;
  return place;
}

// The number as INPUT_W edits it: decimal text (0 shows as an empty field).
std::int16_t enter_number(const FormField& field, std::int16_t& number) {
  const FieldPlace& place = field.place;
  // The longest std::int16_t, -32768, takes 6 characters and the ending null, so the starting text
  // fits.
  char text[8];
  std::snprintf(text, sizeof text, "%d", number);
  for (;;) {
    const std::int16_t ended = INPUT_W(place.row, place.col, place.attr, place.width, place.help, place.entry_type,
                                       text, key::tab, key::up, key::down, key::page_up, key::page_down, key::f10,
                                       key::esc, 0);
    // Text without digits gives 0, so an emptied field counts as 0 and passes wherever the range
    // includes it.
    const int typed = std::atoi(text);
    // The range matters only for Enter, as the other keys leave `number` untouched. The text is
    // not filled again, so the user goes on from what was refused.
    if (ended == 0 && (typed < field.lowest || typed > field.highest)) {
      ERRMSG("Only a number from %d to %d fits here", field.lowest, field.highest);
      continue;
    }
    if (ended == 0) number = static_cast<std::int16_t>(typed);
    // Drawn from `number` rather than from the text, so digits typed and then left with Tab or Esc
    // give way to the value still in the record.
    DISP_W(place.row, place.col, place.attr, "%s", FMT_PIC(number, recipe_screen::kNumberPicture));
    return ended;
  }
}

}  // namespace

FieldPlace instruction_place(std::int16_t k) {
  const std::int16_t first = k < kFirstHowOfSecondPage ? 1 : kFirstHowOfSecondPage;
  return {static_cast<std::int16_t>(kPaneTop + k - first), kFieldColumn, kTextAttr, 70, kTextEntry,
          help_of(kFirstHowField + k - 1)};
}

// The hints share row 21, in columns 6-37 and 44-75, below the last instruction line of the second
// page. A `k` other than 1 means the second hint.
FieldPlace hint_place(std::int16_t k) {
  return {21, static_cast<std::int16_t>(k == 1 ? kFieldColumn : 44), kTextAttr, 32, kTextEntry,
          help_of(k == 1 ? kHint1Field : kHint2Field)};
}

FieldPlace remarks_place() { return {22, kFieldColumn, kTextAttr, 70, kTextEntry, help_of(kRemarksField)}; }

FormField form_field(int index) {
  using namespace recipe_screen;
  // The last two values are the range enter_number checks. Text fields leave them 0, as nothing
  // reads them there.
  if (index == kNumberField) return {with_help(kNumberPlace, index, "I"), 0, kLowestNumber, kHighestNumber};
  if (index == kNameField) return {with_help(kNamePlace, index, kTextEntry), 0, 0, 0};
  if (index == kCatagoryField) return {with_help(kCatagoryPlace, index, kTextEntry), 0, 0, 0};
  if (index == kPrepTimeField) return {with_help(kPrepTimePlace, index, "I+"), 0, 0, kHighestNumber};
  if (index < kFirstHowField) {
    return {with_help(ingredient_place(static_cast<std::int16_t>(index - kFirstItemField + 1)), index, kTextEntry),
            0, 0, 0};
  }
  if (index < kHint1Field) {
    const auto k = static_cast<std::int16_t>(index - kFirstHowField + 1);
    return {instruction_place(k), k < kFirstHowOfSecondPage ? kFirstPage : kSecondPage, 0, 0};
  }
  if (index == kHint1Field) return {hint_place(1), kSecondPage, 0, 0};
  if (index == kHint2Field) return {hint_place(2), kSecondPage, 0, 0};
  return {remarks_place(), kSecondPage, 0, 0};
}

// The pointer leads into `recipe` itself, so an entry changes the record in place. The arrays
// count from 0: field 21 is HOW[2].
char* text_of(RECIPE_REC& recipe, int index) {
  if (index == kNameField) return recipe.NAME;
  if (index == kCatagoryField) return recipe.CATAGORY;
  if (index >= kFirstItemField && index < kFirstHowField) return recipe.ITEM[index - kFirstItemField];
  if (index >= kFirstHowField && index < kHint1Field) return recipe.HOW[index - kFirstHowField];
  if (index == kHint1Field) return recipe.HINT1;
  if (index == kHint2Field) return recipe.HINT2;
  if (index == kRemarksField) return recipe.REMARKS;
  return nullptr;
}

std::int16_t* number_of(RECIPE_REC& recipe, int index) {
  if (index == kNumberField) return &recipe.NUMBER;
  if (index == kPrepTimeField) return &recipe.PREPTIME;
  return nullptr;
}

// number_of decides the kind of entry: null means a text field. An index past 36 must not come
// here, because form_field would still give the remarks' place while text_of gives null.
std::int16_t enter_form_field(RECIPE_REC& recipe, int index) {
  const FormField field = form_field(index);
  if (std::int16_t* number = number_of(recipe, index)) return enter_number(field, *number);
  const FieldPlace& place = field.place;
  return INPUT_W(place.row, place.col, place.attr, place.width, place.help, place.entry_type, text_of(recipe, index),
                 key::tab, key::up, key::down, key::page_up, key::page_down, key::f10, key::esc, 0);
}

}  // namespace recipes

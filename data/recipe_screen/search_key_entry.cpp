/*
 * Maps a key number to one record field and its screen place, then edits a text copy of that
 * field. The result is written back to the record and redrawn from there, and the exit code of
 * INPUT_W goes to the caller unchanged.
 */
#include "data/recipe_screen/search_key_entry.h"

#include <cstdio>
#include <cstdlib>

#include "data/table/numeric_picture.h"
#include "data/recipe_screen/recipe_field_places.h"
#include "runtime/core/fixed_field.h"
#include "screen/core/drawing.h"
#include "screen/widgets/field_entry.h"
#include "screen/core/key_codes.h"

namespace recipe_screen {
namespace {

using screen::key_code::esc;
using screen::key_code::tab;

constexpr std::size_t kNumberText = 8;  // room for "-32768" and its NUL

std::int16_t enter_number(const FieldPlace& place, std::int16_t& number) {
  char text[kNumberText];
  std::snprintf(text, sizeof text, "%d", number);
  const std::int16_t ended = INPUT_W(place.row, place.col, place.attr, place.width, place.help, place.entry_type,
                                     text, esc, tab, 0);
  // Text without digits, such as an emptied field, converts to 0.
  number = static_cast<std::int16_t>(std::atoi(text));
  DISP_W(place.row, place.col, place.attr, "%s", FMT_PIC(number, kNumberPicture));
  return ended;
}

// `field` is a fixed field of place.width bytes.
std::int16_t enter_text(const FieldPlace& place, char* field) {
  // Room for 80 characters and a NUL, which limits the width of a field edited here.
  char text[81];
  FSTRCPY(text, field, place.width);
  const std::int16_t ended = INPUT_W(place.row, place.col, place.attr, place.width, place.help, place.entry_type,
                                     text, esc, tab, 0);
  FCOPY(field, text, place.width);
  // The width is passed along because a full fixed field has no NUL to end it.
  NDISP_W(place.row, place.col, place.attr, place.width, field);
  return ended;
}

}  // namespace

std::int16_t enter_search_key(RECIPE_REC& recipe, std::int16_t key) {
  if (key == kNumberKey) return enter_number(kNumberPlace, recipe.NUMBER);
  if (key == kNameKey) return enter_text(kNamePlace, recipe.NAME);
  if (key == kCatagoryKey) return enter_text(kCatagoryPlace, recipe.CATAGORY);
  if (key >= kFirstIngredientKey && key <= kLastIngredientKey) {
    const std::int16_t line = static_cast<std::int16_t>(key - kFirstIngredientKey + 1);
    return enter_text(ingredient_place(line), recipe.ITEM[line - 1]);
  }
  // Callers take this as the user leaving, so no search runs on an empty key.
  return esc;
}

}  // namespace recipe_screen

/*
 * Draws a recipe's fields, their empty look and the ingredient line numbers in the current window.
 * Drawing and clearing take their positions from the same places, so one overwrites the other
 * exactly where it stood. The line numbers have their own placement and are neither drawn nor
 * blanked along with the fields.
 */
#include "data/recipe_screen/recipe_field_places.h"

#include <string>

#include "data/table/numeric_picture.h"
#include "screen/core/drawing.h"

namespace recipe_screen {
namespace {

constexpr std::int16_t kFirstRightLine = 9;  // the first ingredient line of the right column
constexpr std::int16_t kEmptyLook = '_';
constexpr std::int16_t kNumberAttr = 1;

// The picture is five characters long, as is the width of both number fields, which show_empty
// fills.
void show_number(const FieldPlace& place, std::int16_t value) {
  DISP_W(place.row, place.col, place.attr, "%s", FMT_PIC(value, kNumberPicture));
}

void show_text(const FieldPlace& place, const char* field) {
  NDISP_W(place.row, place.col, place.attr, place.width, field);
}

void show_empty(const FieldPlace& place) { REPHORIZ_W(place.row, place.col, place.attr, place.width, kEmptyLook); }

// Where the number of ingredient line k stands.
struct NumberPlace {
  std::int16_t row, col;
};
NumberPlace number_place(std::int16_t k) {
  if (k < kFirstRightLine) return {static_cast<std::int16_t>(4 + k), 4};
  if (k == kFirstRightLine) return {5, 44};
  return {static_cast<std::int16_t>(k - 4), 43};
}

}  // namespace

FieldPlace ingredient_place(std::int16_t k) {
  const bool left = k < kFirstRightLine;
  const std::int16_t row = static_cast<std::int16_t>(left ? 4 + k : 5 + k - kFirstRightLine);
  return {row, static_cast<std::int16_t>(left ? 6 : 46), 5, 30, "AA", static_cast<std::int16_t>(29 + k)};
}

void show_ingredient_numbers() {
  for (std::int16_t k = 1; k <= kIngredientLines; ++k) {
    const NumberPlace at = number_place(k);
    DISP_W(at.row, at.col, kNumberAttr, "%d", k);
  }
}

void blank_ingredient_numbers() {
  for (std::int16_t k = 1; k <= kIngredientLines; ++k) {
    const NumberPlace at = number_place(k);
    // The blanks are as many as the digits of k, one for 9 and two for 10.
    REPHORIZ_W(at.row, at.col, kNumberAttr, static_cast<std::int16_t>(std::to_string(k).size()), ' ');
  }
}

}  // namespace recipe_screen

void SHOW_RECIPE(const RECIPE_REC& recipe) {
  using namespace recipe_screen;
  show_number(kNumberPlace, recipe.NUMBER);
  show_text(kNamePlace, recipe.NAME);
  show_text(kCatagoryPlace, recipe.CATAGORY);
  show_number(kPrepTimePlace, recipe.PREPTIME);
  // Places count from 1 but ITEM from 0, hence k - 1.
  for (std::int16_t k = 1; k <= kIngredientLines; ++k) show_text(ingredient_place(k), recipe.ITEM[k - 1]);
}

void CLEAR_RECIPE() {
  using namespace recipe_screen;
  for (const FieldPlace& place : {kNumberPlace, kNamePlace, kCatagoryPlace, kPrepTimePlace}) show_empty(place);
  for (std::int16_t k = 1; k <= kIngredientLines; ++k) show_empty(ingredient_place(k));
}

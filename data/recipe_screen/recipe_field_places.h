// The fields of one recipe on the recipe screen (recipe_frame.h): where
// each field of RECIPE_REC stands in the main window, how it looks when
// empty, and how it is entered when it serves as a search key; the
// numbers of the ingredient lines beside them.
#pragma once

#include <cstdint>

#include "data/table/recipe_table.h"

namespace recipe_screen {

// One field's place on the screen and its entry.
struct FieldPlace {
  std::int16_t row;
  std::int16_t col;
  std::int16_t attr;
  std::int16_t width;
  const char* entry_type;  // INPUT_W type; null for a field never entered
  std::int16_t help;       // help number of its entry
};

inline constexpr FieldPlace kNumberPlace{3, 4, 9, 5, "I", 27};
inline constexpr FieldPlace kNamePlace{3, 14, 5, 30, "AN", 28};
inline constexpr FieldPlace kCatagoryPlace{3, 48, 5, 20, "AN", 29};
inline constexpr FieldPlace kPrepTimePlace{3, 72, 10, 5, nullptr, 0};

inline constexpr std::int16_t kIngredientLines = 15;

// Ingredient line k (1-15): lines 1-8 at column 6 of rows 5-12, lines 9-15
// at column 46 of rows 5-11; type "AA", help number 29 + k.
FieldPlace ingredient_place(std::int16_t k);

// The two numbers are shown through this picture.
inline constexpr const char* kNumberPicture = "Z,ZZ9";

}  // namespace recipe_screen

// Draws every field of `recipe` in its place: the text fields with NDISP_W
// (at most their width, blanks after), NUMBER and PREPTIME through the
// number picture.
void SHOW_RECIPE(const RECIPE_REC& recipe);

// Draws the empty look of every field: a row of "_" as wide as the field,
// in the field's attribute.
void CLEAR_RECIPE();

namespace recipe_screen {

// The numbers 1-15 beside the ingredient lines, in attribute 1: "1" to "8"
// at column 4 of rows 5-12, "9" at row 5, column 44, "10" to "15" at column
// 43 of rows 6-11. Blanking writes blanks of the same length over them.
void show_ingredient_numbers();
void blank_ingredient_numbers();

}  // namespace recipe_screen

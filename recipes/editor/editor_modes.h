// The choices of the recipe editor's top menu that work on single recipes:
// Add, Edit, Review and Delete (Find is find_mode.h). Each returns to the
// top menu with the form cleared.
#pragma once

#include <cstdint>

#include "data/table/recipe_table.h"

namespace recipes {

// The key legends.
inline constexpr const char* kAddLegend =
    "^F1^ Help  ^Tab^ Next  ^Up^ Back  ^PgUp^,^PgDn^ Page  ^F10^ Store  ^Esc^ Exit> ADD ";
inline constexpr const char* kEditLegend =
    "^F1^ Help  ^Tab^ Next  ^Up^ Back  ^PgUp^,^PgDn^ Page  ^F10^ Store  ^Esc^ Exit> EDIT ";
inline constexpr const char* kEditSearchLegend = "^F1^ Help  ^Enter^ Select  ^Esc^ Exit> EDIT ";
inline constexpr const char* kDeleteSearchLegend = "^F1^ Help  ^Enter^ Select  ^Esc^ Exit> DELETE ";
inline constexpr const char* kReviewLegend = "^F1^ Help  ^Enter^ Select  ^Esc^ Exit> REVIEW ";
inline constexpr const char* kReviewBrowseLegend =
    "^F1^ Help  ^Enter^ Next  ^Tab^ Prev  ^PgUp^,^PgDn^ Page  ^Esc^ Exit > REVIEW ";

// New recipes, one after another in an empty form: F10 stores the recipe
// (store_new) and empties the form for the next; Esc on a form with
// something typed asks whether to store it first, and returns.
void add_recipes(std::int16_t table);

// Asks for the key and match type, then repeats: a recipe is found as in
// the grocery list's MakeList and its fields are edited in the form; F10
// stores the changes (store_changed), Esc asks first when something was
// changed; then the next search. Esc in the search returns.
void edit_recipes(std::int16_t table);

// Runs the form on `recipe`, the record read last, until it is stored or
// left: F10 stores the changes (store_changed, which selects index `index`
// again after its checks), Esc asks first when something was changed.
void edit_recipe(std::int16_t table, RECIPE_REC& recipe, std::int16_t index);

// Paging through the recipes as in the grocery list's Inquire, every field
// shown; PgUp and PgDn turn the pane under the ingredients.
void review_recipes(std::int16_t table);

// Asks for the key and match type, then repeats: a recipe found is shown
// and, when the user says yes, deleted (TBL_DELREC, which offers to pack
// the table); then the next search. Esc in the search returns.
void delete_recipes(std::int16_t table);

}  // namespace recipes

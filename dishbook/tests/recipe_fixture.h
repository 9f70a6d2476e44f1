// Recipe tables for the report's tests: records made in the test or read
// from the tab-separated fixture files that the end-to-end test loads with
// xbtool, written to RECIPES.DBF in the current directory.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "data/table/recipe_table.h"
#include "data/testing/recipe_record.h"

namespace dishbook::testing {

using data::testing::recipe;
using data::testing::with_remarks;

// The recipes of a fixture file (fields in the order of the recipe table,
// tab-separated, one recipe a line) under dishbook/tests/fixtures.
std::vector<RECIPE_REC> fixture_recipes(const std::string& file);

// Makes RECIPES.DBF with its six indexes in the current directory, holding
// `recipes` in this order.
void make_recipe_table(const std::vector<RECIPE_REC>& recipes);

// The name of a recipe without its NUL padding.
std::string name_of(const RECIPE_REC& recipe);

}  // namespace dishbook::testing

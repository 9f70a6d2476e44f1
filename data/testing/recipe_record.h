// Recipe records for tests, built from the fields a test cares about.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "data/table/recipe_table.h"

namespace data::testing {

// A recipe with these fields, the ingredient and instruction lines from line
// 1 on, each character field NUL-padded and cut to its width; every other
// field empty.
RECIPE_REC recipe(std::int16_t number, std::string_view name, std::string_view catagory = "",
                  std::initializer_list<std::string_view> items = {}, std::initializer_list<std::string_view> hows = {});

// `r` with its preparation time set.
RECIPE_REC with_preptime(RECIPE_REC r, std::int16_t minutes);
// `r` with its remarks set.
RECIPE_REC with_remarks(RECIPE_REC r, std::string_view remarks);

}  // namespace data::testing

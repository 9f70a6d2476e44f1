// The benchmark's recipe table: synthetic recipes (the kit benchmark's
// generator) loaded in bulk into RECIPES.DBF and its six indexes, the
// layout the suite's programs read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace bench {

// A change to a recipe's file record (deletion flag first) before it is
// loaded, given the recipe's place from 0.
using RecordChange = std::function<void(std::size_t place, std::uint8_t* record)>;

// Makes DIR/RECIPES.DBF and DIR/RECIPES1.NTX-RECIPES6.NTX with `count`
// recipes, each changed by `change` when one is given; an empty string, or
// what went wrong.
std::string load_recipe_table(const std::string& dir, std::size_t count, const RecordChange& change = {});

}  // namespace bench

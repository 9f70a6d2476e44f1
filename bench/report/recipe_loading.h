// The benchmark's recipe table: synthetic recipes (the kit benchmark's
// generator) loaded in bulk into RECIPES.DBF and its six indexes, the
// layout the suite's programs read.
#pragma once

#include <cstddef>
#include <string>

namespace bench {

// Makes DIR/RECIPES.DBF and DIR/RECIPES1.NTX-RECIPES6.NTX with `count`
// recipes; an empty string, or what went wrong.
std::string load_recipe_table(const std::string& dir, std::size_t count);

}  // namespace bench

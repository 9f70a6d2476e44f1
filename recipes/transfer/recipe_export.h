// Exporting the recipe table as MealMaster text.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/status.h"

namespace recipes {

// Writes every recipe of the open `table`, in the order of their numbers,
// to the file `name` (a DOS-like name) as MealMaster text with CR LF line
// ends. The file is written aside and put in place of an old one only when
// all of it was written; a failure leaves the old one as it was. The number
// of recipes written, or why nothing was (a layer result of reading the
// table comes as "the recipe table cannot be read: MESSAGE").
platform::Result<int> export_recipes(std::int16_t table, const std::string& name);

}  // namespace recipes

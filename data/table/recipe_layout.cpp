// The recipe table's description: the field table, the key descriptor and
// the keys, laid out over RECIPE_REC. It needs nothing of the table access
// layer's running parts, so that tests and benchmarks of the kit can make
// the recipe table's files from it.
#include "data/table/recipe_table.h"

#include <array>
#include <cstddef>
#include <iterator>
#include <type_traits>

#include "data/table/file_fields.h"

namespace {

using data::kCharacter;
using data::kInt16;

// A character field of `width` bytes in memory and in the file.
constexpr TBL_FIELD text(const char* name, std::int16_t width) { return {name, kCharacter, width, width, 0, 0}; }
// A signed 16-bit number stored as 3 digits.
constexpr TBL_FIELD number(const char* name) { return {name, kInt16, 2, 3, 0, 0}; }

// Where each field of the field table lies in RECIPE_REC, in table order.
std::array<std::int16_t, data::kRecipeFieldCount> field_offsets() {
  std::array<std::int16_t, data::kRecipeFieldCount> offsets{};
  std::size_t field = 0;
  const auto next = [&](std::size_t offset) { offsets[field++] = std::int16_t(offset); };
  next(offsetof(RECIPE_REC, NUMBER));
  next(offsetof(RECIPE_REC, NAME));
  next(offsetof(RECIPE_REC, CATAGORY));
  for (std::size_t k = 0; k < std::extent_v<decltype(RECIPE_REC::ITEM)>; ++k)
    next(offsetof(RECIPE_REC, ITEM) + sizeof(RECIPE_REC::ITEM[0]) * k);
  for (std::size_t k = 0; k < std::extent_v<decltype(RECIPE_REC::HOW)>; ++k)
    next(offsetof(RECIPE_REC, HOW) + sizeof(RECIPE_REC::HOW[0]) * k);
  next(offsetof(RECIPE_REC, HINT1));
  next(offsetof(RECIPE_REC, HINT2));
  next(offsetof(RECIPE_REC, PREPTIME));
  next(offsetof(RECIPE_REC, REMARKS));
  return offsets;
}

// The field each index is keyed on, by its place in the field table:
// NUMBER, NAME, CATAGORY, ITEM1, ITEM2, ITEM3.
constexpr std::size_t kKeyedField[data::kRecipeKeyCount] = {0, 1, 2, 3, 4, 5};

}  // namespace

TBL_FIELD RECIPE_FIELDS[data::kRecipeFieldCount] = {
    number("number"), text("name", 30), text("catagory", 20),
    text("item1", 30),  text("item2", 30),  text("item3", 30),  text("item4", 30),  text("item5", 30),
    text("item6", 30),  text("item7", 30),  text("item8", 30),  text("item9", 30),  text("item10", 30),
    text("item11", 30), text("item12", 30), text("item13", 30), text("item14", 30), text("item15", 30),
    text("how1", 70),   text("how2", 70),   text("how3", 70),   text("how4", 70),   text("how5", 70),
    text("how6", 70),   text("how7", 70),   text("how8", 70),   text("how9", 70),   text("how10", 70),
    text("how11", 70),  text("how12", 70),  text("how13", 70),  text("how14", 70),  text("how15", 70),
    text("hint1", 32),  text("hint2", 32),  number("preptime"), text("remarks", 70),
};

TBL_KEYSEG RECIPE_KEYSEGS[data::kRecipeKeyCount + 1] = {
    {0, 2, 0, data::kIntegerKey, 0},     // 1 NUMBER
    {0, 30, 0, data::kCharacterKey, 0},  // 2 NAME
    {0, 20, 0, data::kCharacterKey, 0},  // 3 CATAGORY
    {0, 30, 0, data::kCharacterKey, 0},  // 4 ITEM1
    {0, 30, 0, data::kCharacterKey, 0},  // 5 ITEM2
    {0, 30, 0, data::kCharacterKey, 0},  // 6 ITEM3
    {-1, 0, 0, 0, 0},
};

const KEYFIELD RECIPE_KEYFIELDS[data::kRecipeKeyCount] = {
    {"No.", 1},            {"nAme", 1},           {"Catagory", 1},
    {"1 Ingredient 1", 1}, {"2 Ingredient 2", 1}, {"3 Ingredient 3", 1},
};

void RECIPE_LAYOUT() {
  const auto offsets = field_offsets();
  for (std::size_t field = 0; field < offsets.size(); ++field) RECIPE_FIELDS[field].offset = offsets[field];
  for (std::size_t key = 0; key < std::size(kKeyedField); ++key) RECIPE_KEYSEGS[key].offset = offsets[kKeyedField[key]];
}

namespace data {

std::vector<xbase::FieldSpec> recipe_file_fields() { return file_fields(RECIPE_FIELDS, kRecipeFieldCount); }

}  // namespace data

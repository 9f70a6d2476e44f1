// A recipe in the recipe table's record layout (the data file's 1,691
// bytes, deletion flag first) and back into the programs' record: what the
// kit's side and the in-memory floor both do with a row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "bench/kit/recipe_generator.h"

namespace bench {

constexpr size_t kRecordLength = 1691;
constexpr size_t kNameAt = 4, kNameWidth = 30;
constexpr size_t kCatagoryAt = 34, kCatagoryWidth = 20;

void put_text(uint8_t* at, size_t width, const std::string& s);
void encode_record(const Recipe& r, uint8_t* record);
void unpack_record(const uint8_t* record, RecipeRow* row);

}  // namespace bench

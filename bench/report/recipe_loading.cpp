/*
 * Builds a table of synthetic recipes in memory and writes it out in one append. Each generated
 * recipe is encoded into its own fixed-size slot of one buffer, optionally altered by the caller,
 * and the indexes are created once the records are in the table. The first failing step ends the
 * work, and its reason is returned.
 */
#include "bench/report/recipe_loading.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/kit/recipe_generator.h"
#include "data/table/recipe_table.h"
#include "xbase/table/table.h"

namespace bench {
namespace {

// Deletion flag 1, number 3, name 30, category 20, items 15 * 30, hows 15 * 70, hints 2 * 32, time
// 3, remarks 70: 1691 bytes. The offsets in encode rest on the same widths.
constexpr std::size_t kFileRecord = 1691;
constexpr std::uint32_t kSeed = 20260101;


// Blanks the whole field first, so a short text is padded and a longer one is cut at `width`; no
// terminator is stored.
void put_text(std::uint8_t* at, std::size_t width, const std::string& s) {
  std::memset(at, ' ', width);
  std::memcpy(at, s.data(), std::min(width, s.size()));
}

// Right-aligned: 7 is stored as two blanks and "7". Only three characters are copied, leaving the
// terminator out of the record.
void put_number(std::uint8_t* at, int v) {
  char text[8];
  std::snprintf(text, sizeof text, "%3d", v);
  std::memcpy(at, text, 3);
}

// A recipe in the file's layout (deletion flag first).
void encode(const Recipe& r, std::uint8_t* record) {
  record[0] = ' ';
  put_number(record + 1, r.number);
  put_text(record + 4, 30, r.name);
  put_text(record + 34, 20, r.catagory);
  for (std::size_t k = 0; k < 15; ++k) put_text(record + 54 + 30 * k, 30, r.items[k]);
  for (std::size_t k = 0; k < 15; ++k) put_text(record + 504 + 70 * k, 70, r.hows[k]);
  put_text(record + 1554, 32, r.hint1);
  put_text(record + 1586, 32, r.hint2);
  put_number(record + 1618, r.preptime);
  put_text(record + 1621, 70, r.remarks);
}

}  // namespace

std::string load_recipe_table(const std::string& dir, std::size_t count, const RecordChange& change) {
  const xbase::TableOptions options{xbase::Sharing::kShared, nullptr};
  std::unique_ptr<xbase::Table> table;
  xbase::Status status = xbase::Table::create(dir + "/RECIPES.DBF", data::recipe_file_fields(), true, options, &table);
  if (!status.ok()) return status.reason();
  RecipeGenerator generator(count, kSeed);
  std::vector<std::uint8_t> records(count * kFileRecord);
  Recipe recipe;
  for (std::size_t k = 0; k < count; ++k) {
    generator.next(&recipe);
    encode(recipe, records.data() + k * kFileRecord);
    // Runs on the encoded bytes before the append, so the indexes are built from the changed
    // fields.
    if (change) change(k, records.data() + k * kFileRecord);
  }
  status = table->append_records(records, static_cast<std::uint32_t>(count));
  for (int k = 0; status.ok() && k < 6; ++k) {
    int number = 0;
    status = table->create_index(dir + "/RECIPES" + std::to_string(k + 1) + ".NTX", data::kRecipeIndexExpressions[k], false, &number);
  }
  if (!status.ok()) return status.reason();
  status = table->close();
  return status.ok() ? "" : status.reason();
}

}  // namespace bench

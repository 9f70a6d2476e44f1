// The same synthetic recipes twice, for the import benchmark
// (scripts/bench-mealmaster.sh): as a MealMaster archive that
// `recipes --import` reads, and as the rows of data/demo/recipes.schema
// that `xbtool load` reads. Each record is the kit benchmark's generator's,
// cut to the field widths, numbered 1 to 999 and then 0 (as an import of
// the archive into an empty table numbers them), and written as rows the
// way reading its own MealMaster text gives it back; a record that would
// not come back the same is counted and left out of both.
//
//   mealmaster_archive COUNT ARCHIVE.mmf ROWS.tsv
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/kit/recipe_generator.h"
#include "data/table/recipe_table.h"
#include "recipes/mealmaster/mealmaster_reader.h"
#include "recipes/mealmaster/mealmaster_writer.h"
#include "recipes/transfer/recipe_fitting.h"
#include "runtime/core/fixed_field.h"

namespace {

std::string trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  text.erase(0, std::min(text.find_first_not_of(' '), text.size()));
  return text;
}

void put(char* field, std::size_t width, const std::string& text) {
  FCOPY(field, trimmed(text.substr(0, width)).c_str(), static_cast<std::int16_t>(width));
}

std::string text_of(const char* field, std::size_t width) {
  return std::string(field, static_cast<std::size_t>(FSTRLEN(field, static_cast<std::int16_t>(width))));
}

void row_field(std::string& row, const std::string& text) {
  if (!row.empty()) row += '\t';
  row += text;
}

std::string row_of(const RECIPE_REC& r) {
  std::string row;
  row_field(row, std::to_string(r.NUMBER));
  row_field(row, text_of(r.NAME, sizeof r.NAME));
  row_field(row, text_of(r.CATAGORY, sizeof r.CATAGORY));
  for (const auto& item : r.ITEM) row_field(row, text_of(item, sizeof item));
  for (const auto& how : r.HOW) row_field(row, text_of(how, sizeof how));
  row_field(row, text_of(r.HINT1, sizeof r.HINT1));
  row_field(row, text_of(r.HINT2, sizeof r.HINT2));
  row_field(row, std::to_string(r.PREPTIME));
  row_field(row, text_of(r.REMARKS, sizeof r.REMARKS));
  return row + "\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: mealmaster_archive COUNT ARCHIVE.mmf ROWS.tsv\n");
    return 2;
  }
  const std::size_t count = std::strtoul(argv[1], nullptr, 10);
  std::FILE* archive = std::fopen(argv[2], "wb");
  std::FILE* rows = std::fopen(argv[3], "wb");
  if (archive == nullptr || rows == nullptr) {
    std::perror("mealmaster_archive");
    return 1;
  }
  bench::RecipeGenerator generator(count, 20260101);
  bench::Recipe g;
  std::size_t written = 0, left_out = 0;
  for (std::size_t i = 0; i < count; ++i) {
    generator.next(&g);
    RECIPE_REC r{};
    r.NUMBER = static_cast<std::int16_t>(written < 999 ? written + 1 : 0);
    put(r.NAME, sizeof r.NAME, g.name + " " + std::to_string(i));  // names repeat in the generator
    put(r.CATAGORY, sizeof r.CATAGORY, g.catagory);
    for (std::size_t k = 0; k < 15; ++k) {
      put(r.ITEM[k], sizeof r.ITEM[k], g.items[k]);
      put(r.HOW[k], sizeof r.HOW[k], g.hows[k]);
    }
    put(r.HINT1, sizeof r.HINT1, g.hint1);
    put(r.HINT2, sizeof r.HINT2, g.hint2);
    r.PREPTIME = static_cast<std::int16_t>(std::abs(g.preptime) % 1000);
    put(r.REMARKS, sizeof r.REMARKS, g.remarks);
    const std::string text = recipes::mealmaster_text(recipes::mealmaster_of(r));
    const std::vector<recipes::MealMasterRecipe> read = recipes::read_mealmaster(text);
    if (read.size() != 1) {
      ++left_out;
      continue;
    }
    const recipes::FittedRecipe fitted = recipes::fit_recipe(read[0]);
    RECIPE_REC back = fitted.record;
    back.NUMBER = fitted.wanted_number;
    if (row_of(back) != row_of(r) || !fitted.shortfalls.empty()) {
      ++left_out;
      continue;
    }
    std::string crlf;
    for (const char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    std::fputs(crlf.c_str(), archive);
    std::fputs(row_of(r).c_str(), rows);
    ++written;
  }
  std::fclose(archive);
  std::fclose(rows);
  std::fprintf(stderr, "%zu recipes written, %zu left out (they would not come back the same)\n", written, left_out);
  return 0;
}

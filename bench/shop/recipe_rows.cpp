// Synthetic recipes as rows for `xbtool load` (the layout of
// data/demo/recipes.schema): the same generator the kit benchmark uses,
// each text cut to its field's width.
//
//   recipe_rows COUNT > rows.tsv
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/kit/recipe_generator.h"

namespace {

void field(std::string& row, const std::string& text, std::size_t width) {
  if (!row.empty()) row += '\t';
  row += text.substr(0, width);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: recipe_rows COUNT\n");
    return 2;
  }
  const std::size_t count = std::strtoul(argv[1], nullptr, 10);
  bench::RecipeGenerator generator(count, 20260101);
  bench::Recipe r;
  std::string row;
  for (std::size_t i = 0; i < count; ++i) {
    generator.next(&r);
    row.clear();
    field(row, std::to_string(r.number), 3);
    field(row, r.name, 30);
    field(row, r.catagory, 20);
    for (const std::string& item : r.items) field(row, item, 30);
    for (const std::string& how : r.hows) field(row, how, 70);
    field(row, r.hint1, 32);
    field(row, r.hint2, 32);
    field(row, std::to_string(r.preptime), 3);
    field(row, r.remarks, 70);
    row += '\n';
    std::fwrite(row.data(), 1, row.size(), stdout);
  }
  return 0;
}

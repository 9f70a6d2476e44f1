/*
 * Turns tab-separated lines into recipe records and writes such records to a fresh recipe table
 * through the same table calls the program uses, so a test can set up its data in two steps.
 */
#include "recipe_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "runtime/core/fixed_field.h"

namespace dishbook::testing {
namespace {

template <std::size_t N>
void put(char (&field)[N], std::string_view text) {
  // A string_view need not end in NUL, so FCOPY gets a terminated copy.
  const std::string copy(text);
  FCOPY(field, copy.c_str(), static_cast<std::int16_t>(N));
}

std::vector<std::string> split_tabs(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
    fields.push_back(line.substr(start, tab - start));
  // The text after the last tab counts even when empty: "a", tab, "b", tab gives three fields.
  fields.push_back(line.substr(start));
  return fields;
}

}  // namespace

std::vector<RECIPE_REC> fixture_recipes(const std::string& file) {
  std::ifstream in(std::string(DISHBOOK_TEST_SOURCE_DIR) + "/fixtures/" + file);
  EXPECT_TRUE(in.is_open()) << file;
  std::vector<RECIPE_REC> recipes;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> f = split_tabs(line);
    // A short line gets empty fields at its end, which keeps every f[i++] below within bounds; an
    // empty number reads as 0.
    f.resize(data::kRecipeFieldCount);
    RECIPE_REC r{};
    std::size_t i = 0;
    r.NUMBER = static_cast<std::int16_t>(std::atoi(f[i++].c_str()));
    put(r.NAME, f[i++]);
    put(r.CATAGORY, f[i++]);
    for (auto& item : r.ITEM) put(item, f[i++]);
    for (auto& how : r.HOW) put(how, f[i++]);
    put(r.HINT1, f[i++]);
    put(r.HINT2, f[i++]);
    r.PREPTIME = static_cast<std::int16_t>(std::atoi(f[i++].c_str()));
    put(r.REMARKS, f[i++]);
    recipes.push_back(r);
  }
  return recipes;
}

// A failed ASSERT leaves only this function; the calling test goes on.
void make_recipe_table(const std::vector<RECIPE_REC>& recipes) {
  const std::int16_t handle = RECIPE_OPEN(data::kAlwaysCreate);
  ASSERT_GE(handle, 0);
  for (const RECIPE_REC& r : recipes) ASSERT_EQ(TBL_ADDREC(handle, &r), 0) << name_of(r);
  ASSERT_EQ(TBL_CLOSE(handle), 0);
}

std::string name_of(const RECIPE_REC& recipe) {
  return std::string(recipe.NAME, static_cast<std::size_t>(FSTRLEN(recipe.NAME, sizeof recipe.NAME)));
}

}  // namespace dishbook::testing

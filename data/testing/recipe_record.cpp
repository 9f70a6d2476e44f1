/*
 * Builds recipe records by value: recipe() starts from an empty record, and the with_ functions
 * set one field in the copy they take, so that calls can be nested.
 */
#include "data/testing/recipe_record.h"

#include <algorithm>
#include <cstring>

namespace data::testing {
namespace {

template <std::size_t N>
void put(char (&field)[N], std::string_view text) {
  // Clearing first gives the padding; a text of N characters or more fills the field and leaves no
  // terminating zero.
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), std::min(N, text.size()));
}

}  // namespace

RECIPE_REC recipe(std::int16_t number, std::string_view name, std::string_view catagory,
                  std::initializer_list<std::string_view> items, std::initializer_list<std::string_view> hows) {
  RECIPE_REC r{};
  r.NUMBER = number;
  put(r.NAME, name);
  put(r.CATAGORY, catagory);
  std::size_t line = 0;
  for (const std::string_view item : items) put(r.ITEM[line++], item);
  line = 0;
  for (const std::string_view how : hows) put(r.HOW[line++], how);
  return r;
}

RECIPE_REC with_preptime(RECIPE_REC r, std::int16_t minutes) {
  r.PREPTIME = minutes;
  return r;
}

RECIPE_REC with_remarks(RECIPE_REC r, std::string_view remarks) {
  put(r.REMARKS, remarks);
  return r;
}

}  // namespace data::testing

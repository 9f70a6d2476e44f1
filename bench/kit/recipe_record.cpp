/*
 * Turns a generated recipe into fixed-width record bytes and such bytes back into the in-memory
 * row; both directions spell out the same offsets, so a change to one must be made in the other.
 */
#include "bench/kit/recipe_record.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/kit/row_checks.h"

namespace bench {
namespace {

// Formats into a buffer of its own because snprintf adds a NUL, which would land on the byte after
// the field. Three characters are kept, so v must lie between -99 and 999; 7 becomes two blanks
// and a 7.
void put_number(uint8_t* at, int v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%3d", v);
  std::memcpy(at, buf, 3);
}

int16_t get_number(const uint8_t* at) {
  char text[4] = {char(at[0]), char(at[1]), char(at[2]), 0};
  return int16_t(std::atoi(text));
}

}  // namespace

void put_text(uint8_t* at, size_t width, const std::string& s) {
  // Blanks go in first, so shorter text comes out padded.
  std::memset(at, ' ', width);
  std::memcpy(at, s.data(), std::min(width, s.size()));
}

void encode_record(const Recipe& r, uint8_t* rec) {
  rec[0] = ' ';
  put_number(rec + 1, r.number);
  put_text(rec + kNameAt, kNameWidth, r.name);
  put_text(rec + kCatagoryAt, kCatagoryWidth, r.catagory);
  for (int k = 0; k < 15; ++k) put_text(rec + 54 + 30 * k, 30, r.items[size_t(k)]);
  for (int k = 0; k < 15; ++k) put_text(rec + 504 + 70 * k, 70, r.hows[size_t(k)]);
  put_text(rec + 1554, 32, r.hint1);
  put_text(rec + 1586, 32, r.hint2);
  put_number(rec + 1618, r.preptime);
  put_text(rec + 1621, 70, r.remarks);
}

void unpack_record(const uint8_t* rec, RecipeRow* row) {
  auto text = [&](char* to, size_t width, size_t at) { copy_field(to, width, reinterpret_cast<const char*>(rec + at), width); };
  row->number = get_number(rec + 1);
  text(row->name, 30, kNameAt);
  text(row->catagory, 20, kCatagoryAt);
  for (int k = 0; k < 15; ++k) text(row->items[k], 30, size_t(54 + 30 * k));
  for (int k = 0; k < 15; ++k) text(row->hows[k], 70, size_t(504 + 70 * k));
  text(row->hint1, 32, 1554);
  text(row->hint2, 32, 1586);
  row->preptime = get_number(rec + 1618);
  text(row->remarks, 70, 1621);
}

}  // namespace bench

/*
 * Checks how index keys are built: numbers become fixed-width byte strings, and key expressions
 * are parsed against a field list. A numeric key can come from a double or from a field's text,
 * and both routes must give the same bytes. The tests compare exact keys from a table first, then
 * check that sorting keys as bytes sorts the values. The last test covers parsing and the error
 * numbers of refused expressions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "xbase/index/key_expression.h"

namespace xbase {
namespace {

// In a negative key each digit byte d of the zero-padded magnitude becomes 0x5C - d, and the point
// stays. For -12 in width 3, "012" gives 0x2C 0x2B 0x2A, which is ",+*". These bytes all lie below
// '0', so negatives sort before positives, and a larger magnitude sorts lower.
struct NumericCase {
  double value;
  int width, decimals;
  const char* key;
};

// The numeric keys of the format notes: byte order equals numeric order.
const NumericCase kNumericCases[] = {
    {-99, 3, 0, ",##"}, {-12, 3, 0, ",+*"}, {-5, 3, 0, ",,'"}, {-1, 3, 0, ",,+"}, {0, 3, 0, "000"},
    {1, 3, 0, "001"},   {5, 3, 0, "005"},   {12, 3, 0, "012"}, {999, 3, 0, "999"},
    {-24.75, 6, 2, ",*(.%'"}, {-3, 6, 2, ",,).,,"}, {-1.25, 6, 2, ",,+.*'"}, {-0.25, 6, 2, ",,,.*'"},
    {0, 6, 2, "000.00"},      {0.25, 6, 2, "000.25"}, {1.25, 6, 2, "001.25"}, {3, 6, 2, "003.00"},
    {249.75, 6, 2, "249.75"},
};

TEST(NumericKey, FromValueAndFromFieldTextAsTheFormatNotesSay) {
  for (const NumericCase& c : kNumericCases) {
    std::string key(size_t(c.width), '?');
    numeric_key_from_value(c.value, c.width, c.decimals, reinterpret_cast<uint8_t*>(key.data()));
    EXPECT_EQ(key, c.key) << c.value;
    char text[32];
    ASSERT_TRUE(format_number(c.value, c.width, c.decimals, text));
    std::string from_field(size_t(c.width), '?');
    numeric_key_from_field(reinterpret_cast<uint8_t*>(text), c.width, c.decimals,
                           reinterpret_cast<uint8_t*>(from_field.data()));
    EXPECT_EQ(from_field, c.key) << std::string(text, size_t(c.width));
  }
}

// Each text fills the three bytes of the field. Text without a number keys as zero, "5  " keys as
// 5 although it is left-aligned, and " -0" must not get a negative key.
TEST(NumericKey, BlankStarredAndForeignTextKeyAsTheirValue) {
  struct {
    const char* field;
    const char* key;
  } cases[] = {{"   ", "000"}, {"***", "000"}, {"5  ", "005"}, {" -0", "000"}, {"abc", "000"}};
  for (auto& c : cases) {
    std::string key(3, '?');
    numeric_key_from_field(reinterpret_cast<const uint8_t*>(c.field), 3, 0, reinterpret_cast<uint8_t*>(key.data()));
    EXPECT_EQ(key, c.key) << c.field;
  }
}

TEST(NumericKey, ByteOrderIsNumericOrder) {
  std::mt19937 rng(7);
  std::vector<std::pair<std::string, double>> keys;
  for (int i = 0; i < 2000; ++i) {
    // Values run from -1000.00 to 999.99, so even the longest, "-1000.00", fits the eight places.
    double v = double(int(rng() % 200000) - 100000) / 100.0;
    std::string key(8, '?');
    numeric_key_from_value(v, 8, 2, reinterpret_cast<uint8_t*>(key.data()));
    keys.emplace_back(key, v);
  }
  // Pairs sort by key first, so the values must come out in ascending order. Draws may repeat,
  // hence LE and not LT.
  std::sort(keys.begin(), keys.end());
  for (size_t i = 1; i < keys.size(); ++i) EXPECT_LE(keys[i - 1].second, keys[i].second);
}

// Width 3 holds -99 to 999, as the sign takes a place. Seeks for values outside that range rely on
// these keys falling before or after every stored one.
TEST(NumericKey, ValuesOutsideTheWidthSortBeyondEveryKey) {
  std::string high(3, '?'), low(3, '?');
  numeric_key_from_value(1000, 3, 0, reinterpret_cast<uint8_t*>(high.data()));
  numeric_key_from_value(-100, 3, 0, reinterpret_cast<uint8_t*>(low.data()));
  EXPECT_GT(high, "999");
  EXPECT_LT(low, ",##");
}

TEST(KeyExpression, ParsesNamesJoinedByPlus) {
  std::vector<Field> fields = {{"NAME", 'C', 10, 0, 1}, {"CATAGORY", 'C', 8, 0, 11}, {"NUMBER", 'N', 3, 0, 19},
                               {"WHEN", 'D', 8, 0, 22}};
  KeyExpression e;
  ASSERT_TRUE(KeyExpression::parse("name + catagory", fields, &e).ok());
  EXPECT_EQ(e.text(), "NAME+CATAGORY");
  // The widths of NAME and CATAGORY, 10 + 8.
  EXPECT_EQ(e.size(), 18);
  EXPECT_EQ(e.kind(), KeyKind::kCharacter);
  ASSERT_TRUE(KeyExpression::parse("recipes->NUMBER", fields, &e).ok());
  EXPECT_EQ(e.kind(), KeyKind::kNumeric);
  ASSERT_TRUE(KeyExpression::parse("WHEN", fields, &e).ok());
  EXPECT_EQ(e.kind(), KeyKind::kDate);

  EXPECT_EQ(KeyExpression::parse("PRICE", fields, &e).number(), kUnknownField);
  EXPECT_EQ(KeyExpression::parse("NAME+NUMBER", fields, &e).number(), kBadExpression);
  EXPECT_EQ(KeyExpression::parse("UPPER(NAME)", fields, &e).number(), kBadExpression);
  EXPECT_EQ(KeyExpression::parse("", fields, &e).number(), kBadExpression);
}

}  // namespace
}  // namespace xbase

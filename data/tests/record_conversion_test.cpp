// The in-memory record against the file record: what a record becomes in
// the data file, and what reading it back gives.
#include <cmath>
#include <cstring>
#include <string>

#include "table_fixture.h"

namespace data::testing {
namespace {

// `resize` fills short text with blanks and cuts longer text, which gives the fixed-width form of
// a character field in the data file.
std::string padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// One record with the exact text its fields take in the file and the numbers a read gives back.
// The two differ from `record` where the file rounds or cannot hold a value.
struct Case {
  const char* what;
  Person record;
  // The file's fields after the deletion flag: name, town, age, born,
  // visits, balance, height.
  std::string age, born, visits, balance, height;
  // What reading gives back for the numbers.
  std::int16_t age_read;
  std::int32_t visits_read;
  double balance_read;
  float height_read;
};

class RecordConversionTest : public TableTest, public ::testing::WithParamInterface<Case> {};

TEST_P(RecordConversionTest, WritesTheFileRecordAndReadsItBack) {
  const Case& c = GetParam();
  const std::int16_t handle = people_with({c.record});
  // The leading blank is the deletion flag of a live record. The town is measured with a limit of
  // 20 because a full field has no NUL to stop at.
  const std::string expected = " " + padded(name_of(c.record), 30) +
                               padded(std::string(c.record.town, strnlen(c.record.town, 20)), 20) + c.age + c.born +
                               c.visits + c.balance + c.height;
  EXPECT_EQ(raw_record("PEOPLE.DBF", 1), expected);

  Person back;
  // A pattern instead of zeros, so that a field the read leaves untouched cannot pass for an
  // expected 0 or NUL.
  std::memset(&back, 0x55, sizeof back);
  ASSERT_EQ(TBL_RESET(handle, &back), kTblOk);
  // The whole width is compared, so the blanks of the file must have come back as NUL bytes, not
  // only the text before them.
  EXPECT_EQ(std::memcmp(back.name, c.record.name, 30), 0);
  EXPECT_EQ(std::memcmp(back.town, c.record.town, 20), 0);
  EXPECT_EQ(back.age, c.age_read);
  // The date gains its century in the file and loses it again on reading: 850101, then 19850101,
  // then 850101.
  EXPECT_EQ(std::memcmp(back.born, c.record.born, 6), 0);
  EXPECT_EQ(back.visits, c.visits_read);
  EXPECT_DOUBLE_EQ(back.balance, c.balance_read);
  EXPECT_FLOAT_EQ(back.height, c.height_read);
}

const std::string kFullName = "Bartholomew Fitzgerald-Smythes";  // 30 characters

// The sign and the decimals count towards the width. Visits has 7 places, so -999999 fits and
// -1000000 does not; height has 5, so 100.00 is too wide. A number that does not fit is written as
// asterisks over the whole field and reads back as 0.
INSTANTIATE_TEST_SUITE_P(
    Fields, RecordConversionTest,
    ::testing::Values(
        Case{"plain", person("Ann", "Oslo", 5, "850101", 1234, -12.375, 1.5f), "  5", "19850101", "   1234",
             "   -12.38", " 1.50", 5, 1234, -12.38, 1.5f},
        Case{"negatives at the edge of the width", person("Bob", "", -99, "", -999999, -99999.99, -9.99f), "-99",
             "        ", "-999999", "-99999.99", "-9.99", -99, -999999, -99999.99, -9.99f},
        Case{"numbers too wide for the field", person("Cy", "", 1000, "", 12345678, 1e9, 100.0f), "***", "        ",
             "*******", "*********", "*****", 0, 0, 0, 0},
        Case{"too wide below zero", person("Di", "", -100, "", -1000000, -100000, -10.0f), "***", "        ",
             "*******", "*********", "*****", 0, 0, 0, 0},
        Case{"a full-width name", person(kFullName, "Alta", 0, "991231"), "  0", "19991231",
             "      0", "     0.00", " 0.00", 0, 0, 0, 0}),
    [](const ::testing::TestParamInfo<Case>& info) { return "Case" + std::to_string(info.index); });

TEST_F(TableTest, TrailingBlanksOfTheFileBecomeNulBytesAndAFullFieldHasNoTerminator) {
  Person p = person("Alta  ");
  // Exactly 20 characters, so the copy leaves no NUL in the town.
  std::memcpy(p.town, "Twenty characters!!!", 20);
  const std::int16_t handle = people_with({p});
  Person back{};
  ASSERT_EQ(TBL_RESET(handle, &back), kTblOk);
  // The explicit length keeps the two NUL bytes in the comparison. The blanks given in the name
  // look the same as the file's own padding, so they do not survive the trip.
  EXPECT_EQ(std::string(back.name, 6), std::string("Alta\0\0", 6));
  EXPECT_EQ(std::string(back.town, 20), "Twenty characters!!!");
  EXPECT_EQ(back.age, 0) << "the field after the town is its own";
}

}  // namespace
}  // namespace data::testing

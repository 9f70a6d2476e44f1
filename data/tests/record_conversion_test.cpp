// The in-memory record against the file record: what a record becomes in
// the data file, and what reading it back gives.
#include <cmath>
#include <cstring>
#include <string>

#include "data/table/table_internal.h"
#include "table_fixture.h"

namespace data::testing {
namespace {

// Gives exactly `width` characters whatever comes in: a short text is filled with blanks and a
// longer one is cut.
std::string padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

struct Case {
  // Describes the case for the reader; the test's name is built from the index instead, because
  // gtest allows no blanks in parameter names.
  const char* what;
  Person record;
  // The file's fields after the deletion flag: name, town, age, born,
  // visits, balance, height.
  std::string age, born, visits, balance, height;
  // What reading gives back for the numbers.
  std::int16_t age_read;
  std::int32_t visits_read;
  // Differs from the record's balance where the file's two decimals round it: -12.375 is written
  // as "-12.38" and comes back as -12.38.
  double balance_read;
  float height_read;
};

class RecordConversionTest : public TableTest, public ::testing::WithParamInterface<Case> {};

TEST_P(RecordConversionTest, WritesTheFileRecordAndReadsItBack) {
  const Case& c = GetParam();
  const std::int16_t handle = people_with({c.record});
  // The leading blank is the deletion flag of a live record, and the parts add up to 1 + 30 + 20 +
  // 3 + 8 + 7 + 9 + 5 = 83 characters. strnlen stops at 20 because a town that fills its field has
  // no terminator.
  const std::string expected = " " + padded(name_of(c.record), 30) +
                               padded(std::string(c.record.town, strnlen(c.record.town, 20)), 20) + c.age + c.born +
                               c.visits + c.balance + c.height;
  EXPECT_EQ(raw_record("PEOPLE.DBF", 1), expected);

  Person back;
  // The filler exposes a byte that reading fails to set: the 30- and 20-byte comparisons below
  // cover the NULs after a short text as well as its letters.
  std::memset(&back, 0x55, sizeof back);
  ASSERT_EQ(TBL_RESET(handle, &back), kTblOk);
  EXPECT_EQ(std::memcmp(back.name, c.record.name, 30), 0);
  EXPECT_EQ(std::memcmp(back.town, c.record.town, 20), 0);
  EXPECT_EQ(back.age, c.age_read);
  // Six digits go out as eight and come back as six: "850101" is "19850101" in the file. An empty
  // date is eight blanks there and six NULs here.
  EXPECT_EQ(std::memcmp(back.born, c.record.born, 6), 0);
  EXPECT_EQ(back.visits, c.visits_read);
  EXPECT_DOUBLE_EQ(back.balance, c.balance_read);
  EXPECT_FLOAT_EQ(back.height, c.height_read);
}

const std::string kFullName = "Bartholomew Fitzgerald-Smythes";  // 30 characters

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
  // The two blanks after "Alta" are the same bytes in the file as its padding, so reading cannot
  // tell them apart and gives NULs for both.
  Person p = person("Alta  ");
  // The literal has 20 characters, so the copy leaves its terminator out and fills town to the
  // last byte.
  std::memcpy(p.town, "Twenty characters!!!", 20);
  const std::int16_t handle = people_with({p});
  Person back{};
  ASSERT_EQ(TBL_RESET(handle, &back), kTblOk);
  // The explicit length keeps the two NULs in the expected string; without it the literal would
  // end at "Alta".
  EXPECT_EQ(std::string(back.name, 6), std::string("Alta\0\0", 6));
  EXPECT_EQ(std::string(back.town, 20), "Twenty characters!!!");
  EXPECT_EQ(back.age, 0) << "the field after the town is its own";
}

// TBL_PACK writes every byte of each field: a short text over a record
// that filled the field leaves blanks, not the old record's last bytes.
TEST_F(TableTest, PackingOverAFullRecordBlanksTheRestOfEachField) {
  Person full = person(kFullName, "Twenty characters!!!", 0, "991231");
  const std::int16_t handle = people_with({full});
  Person back{};
  ASSERT_EQ(TBL_RESET(handle, &back), kTblOk);  // the kit's buffer holds the full record
  const Person shorter = person("XY", "Z", 0, "85");
  ASSERT_EQ(TBL_PACK(handle, &shorter), kTblOk);
  // The + 1 steps over the deletion flag, which puts name at 0, town at 30, age at 50 and born at
  // 53.
  const std::string buffer(reinterpret_cast<const char*>(data::kit().record_buffer()) + 1, 30 + 20 + 3 + 8);
  EXPECT_EQ(buffer.substr(0, 30), padded("XY", 30));
  EXPECT_EQ(buffer.substr(30, 20), padded("Z", 20));
  EXPECT_EQ(buffer.substr(53, 8), "1985    ");
  ASSERT_EQ(TBL_UPDREC(handle, &shorter), kTblOk);
  EXPECT_EQ(raw_record("PEOPLE.DBF", 1).substr(1, 50), padded("XY", 30) + padded("Z", 20));
}

// A number wider than its memory field reads as the nearest value the
// field holds: N(6,0) into 16 bits, N(12,0) into 32 bits.
TEST_F(TableTest, NumbersBeyondTheMemoryFieldAreHeldAtItsEnds) {
  struct Counts {
    std::int16_t small;
    std::int32_t large;
  };
  static const TBL_FIELD fields[2] = {
      {"small", kInt16, 2, 6, 0, std::int16_t(offsetof(Counts, small))},
      {"large", kInt32, 4, 12, 0, std::int16_t(offsetof(Counts, large))},
  };
  static const TBL_KEYSEG keys[2] = {{std::int16_t(offsetof(Counts, small)), 2, 0, kIntegerKey, 0},
                                     {-1, 0, 0, 0, 0}};
  // Each small text is 6 characters and each large one 12, the full field widths, since they are
  // laid end to end over the file's bytes.
  const struct {
    const char* small_text;
    const char* large_text;
    std::int16_t small;
    std::int32_t large;
  } cases[] = {
      {" 40000", "  3000000000", 32767, 2147483647},
      {"-40000", " -3000000000", -32768, -2147483648},
      {" 99999", "999999999999", 32767, 2147483647},
      {"-32768", " -2147483648", -32768, -2147483648},
      {" 32767", "  2147483647", 32767, 2147483647},
      {"  12.7", "        -3.9", 12, -3},  // the decimal part dropped
  };
  std::int16_t handle = TBL_OPEN("COUNTS", sizeof(Counts), kOpenOrCreate, keys, 2, fields);
  ASSERT_GE(handle, 0);
  const Counts zero{};
  // These records only give the file its shape. The numbers under test do not fit the members of
  // Counts, so they cannot be added through it and are written into the closed file instead.
  for (std::size_t i = 0; i < std::size(cases); ++i) ASSERT_EQ(TBL_ADDREC(handle, &zero), kTblOk);
  ASSERT_EQ(TBL_CLOSE(handle), kTblOk);
  std::string file = platform::testing::read_file("COUNTS.DBF");
  const auto header = std::size_t(std::uint8_t(file[8]) | std::uint8_t(file[9]) << 8);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // A file record is 1 + 6 + 12 = 19 bytes; the + 1 leaves the deletion flag alone and the 18
    // bytes after it are replaced.
    file.replace(header + i * 19 + 1, 18, std::string(cases[i].small_text) + cases[i].large_text);
  }
  platform::testing::write_file("COUNTS.DBF", file);

  handle = TBL_OPEN("COUNTS", sizeof(Counts), kOpenOrCreate, keys, 2, fields);
  ASSERT_GE(handle, 0);
  ASSERT_EQ(TBL_SELINX(handle, 1), kTblOk);  // the table is the kit's current one
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    Counts read{};
    // Goes by record number, not through the index, whose keys were made from the zeros and know
    // nothing of the new numbers.
    ASSERT_EQ(data::kit().go(long(i + 1)), xbase::Kit::kDone);
    ASSERT_EQ(TBL_UNPACK(handle, &read), kTblOk);
    EXPECT_EQ(read.small, cases[i].small) << cases[i].small_text;
    EXPECT_EQ(read.large, cases[i].large) << cases[i].large_text;
  }
}

}  // namespace
}  // namespace data::testing

// The layer's files against an independent xBase implementation (Debian's
// python3-dbf): what the layer writes reads correctly there, and a recipe
// table made there opens and reads in key order through the layer once its
// indexes are built.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "data/table/recipe_table.h"
#include "table_fixture.h"
#include "xbase/table/kit.h"

namespace data::testing {
namespace {

using Lines = std::vector<std::string>;

// Runs the peer script with `command` on `file`; its output lines.
Lines peer(const std::string& command, const std::string& file) {
  const std::string line = std::string(SUITE_PYTHON) + " " + PEER_SCRIPT + " " + command + " " + file;
  FILE* pipe = ::popen(line.c_str(), "r");
  EXPECT_NE(pipe, nullptr);
  std::string out;
  char buffer[4096];
  // fread gives 0 only at the end of the output or on an error, so output longer than the buffer
  // is gathered piece by piece.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  // pclose waits for the script and gives its exit status, so a script that fails makes the test
  // fail with the command shown.
  EXPECT_EQ(::pclose(pipe), 0) << line;
  Lines lines;
  std::istringstream in(out);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

TEST_F(TableTest, ATableTheLayerWroteReadsCorrectlyInAnIndependentReader) {
  const std::string full = "Bartholomew Fitzgerald-Smythes";
  const std::int16_t handle = people_with({person("Ann", "Oslo", 5, "850101", 1234, -12.375, 1.5f),
                                           person("Bob", "", -99, "", -999999, 0.25, 0.0f),
                                           person(full, "Alta", 999, "991231", 7, 99999.99, 9.99f)});
  Person p = person("Bob");
  ASSERT_EQ(TBL_EXACT(handle, &p), kTblOk);
  // Answering no to the pack keeps Bob in the file as a marked record, so the reader can be seen
  // to recognise the deletion flag.
  keys->push_bytes("n");
  ASSERT_EQ(TBL_DELREC(handle), kTblOk);
  // The table is closed before the peer opens the file from another process.
  ASSERT_EQ(TBL_CLOSE(handle), kTblOk);
  // The peer prints the flag and then the fields, separated by tabs. The amount -12.375 is stored
  // with two decimals as -12.38, the date 850101 gains its century, and Bob's empty date comes
  // back empty.
  EXPECT_EQ(peer("read", "PEOPLE.DBF"), (Lines{
                                           " \tAnn\tOslo\t5\t19850101\t1234\t-12.38\t1.5",
                                           "*\tBob\t\t-99\t\t-999999\t0.25\t0.0",
                                           " \t" + full + "\tAlta\t999\t19991231\t7\t99999.99\t9.99",
                                       }));
}

// A field filled to its width has no terminator, so the length is capped at the width.
std::string text(const char* field, std::size_t width) { return std::string(field, strnlen(field, width)); }

TEST_F(TableTest, ARecipeTableMadeByAnIndependentWriterReadsInKeyOrderOnceIndexed) {
  peer("make-recipes", "RECIPES.DBF");
  {
    // The peer makes only the data file. RECIPE_OPEN refuses a table that lacks an index file, so
    // the kit builds all six first, and closes before the layer opens them.
    xbase::Kit kit;
    ASSERT_GE(kit.open_data("RECIPES.DBF"), 0);
    const char* expressions[] = {"NUMBER", "NAME", "CATAGORY", "ITEM1", "ITEM2", "ITEM3"};
    for (int k = 1; k <= 6; ++k)
      ASSERT_GE(kit.create_index("RECIPES" + std::to_string(k) + ".NTX", expressions[k - 1]), 0) << k;
    ASSERT_EQ(kit.close(), 0);
  }
  const std::int16_t handle = RECIPE_OPEN(kOpenOrCreate);
  ASSERT_GE(handle, 0);
  EXPECT_TRUE(messages.empty());

  const auto walk = [&](std::int16_t index) {
    Lines seen;
    EXPECT_EQ(TBL_SELINX(handle, index), kTblOk);
    RECIPE_REC r{};
    // TBL_RESET gives the first record of the chosen index and TBL_NEXT the following ones, until
    // a result other than kTblOk ends the walk. The lock is released afterwards.
    for (std::int16_t got = TBL_RESET(handle, &r); got == kTblOk; got = TBL_NEXT(handle, &r))
      seen.push_back(std::to_string(r.NUMBER) + " " + text(r.NAME, 30));
    TBL_ULCKREC(handle);
    return seen;
  };
  const std::string cake = "Bartholomew's Grand Fruit Cake";
  // Index 1 sorts by value, so -5 comes before 0. The deleted recipe, number 3, is absent from
  // every walk.
  EXPECT_EQ(walk(1), (Lines{"-5 Apple Pie", "0 " + cake, "7 Bread", "12 Pancakes", "999 Apple Pie"}));
  EXPECT_EQ(walk(2), (Lines{"-5 Apple Pie", "999 Apple Pie", "0 " + cake, "7 Bread", "12 Pancakes"}));
  EXPECT_EQ(walk(3), (Lines{"7 Bread", "999 Apple Pie", "12 Pancakes", "-5 Apple Pie", "0 " + cake}));
  EXPECT_EQ(walk(4), (Lines{"999 Apple Pie", "-5 Apple Pie", "12 Pancakes", "7 Bread", "0 " + cake}));

  RECIPE_REC r{};
  // With index 2 chosen only the name counts as the key; the number and the other fields come back
  // from the record found. Of the two equal names, -5 is the first, as in the walk above.
  std::strcpy(r.NAME, "Apple Pie");
  ASSERT_EQ(TBL_SELINX(handle, 2), kTblOk);
  ASSERT_EQ(TBL_EXACT(handle, &r), kTblOk);
  EXPECT_EQ(r.NUMBER, -5);
  EXPECT_EQ(text(r.CATAGORY, 20), "Dessert");
  EXPECT_EQ(text(r.ITEM[0], 30), "Apples, 6");
  EXPECT_EQ(text(r.ITEM[1], 30), "Sugar");
  EXPECT_EQ(r.ITEM[2][0], 0);
  EXPECT_EQ(text(r.HOW[0], 70), "Mix everything.");
  EXPECT_EQ(text(r.HINT1, 32), "Serve warm");
  EXPECT_EQ(r.PREPTIME, 90);
  EXPECT_EQ(text(r.REMARKS, 70), "from the old book");
  EXPECT_EQ(TBL_NEXT(handle, &r), kTblOk);
  EXPECT_EQ(r.NUMBER, 999);
  // After TBL_EXACT, TBL_NEXT stays within the equal keys. It reports the end of the matches here
  // although the index has further names.
  EXPECT_EQ(TBL_NEXT(handle, &r), kTblNoMoreMatches);

  r = RECIPE_REC{};
  r.NUMBER = 3;  // the deleted recipe
  ASSERT_EQ(TBL_SELINX(handle, 1), kTblOk);
  EXPECT_EQ(TBL_EXACT(handle, &r), kTblNoRecord);
  r = RECIPE_REC{};
  std::strcpy(r.NAME, "Bart");
  ASSERT_EQ(TBL_SELINX(handle, 2), kTblOk);
  // "Bart" is only the start of the key, which TBL_PART accepts.
  ASSERT_EQ(TBL_PART(handle, &r), kTblOk);
  EXPECT_EQ(std::string(r.NAME, 30), cake) << "a full name has no terminator";
}

TEST_F(TableTest, AMissingRecipeTableIsMadeEmptyWithSixIndexesInTheSharedLayout) {
  const std::int16_t handle = RECIPE_OPEN(kOpenOrCreate);
  ASSERT_GE(handle, 0);
  for (int k = 1; k <= 6; ++k) EXPECT_TRUE(std::filesystem::exists("RECIPES" + std::to_string(k) + ".NTX")) << k;
  RECIPE_REC r{};
  std::strcpy(r.NAME, "Pancakes");
  EXPECT_EQ(TBL_EXACT(handle, &r), kTblNoRecord);
  r.NUMBER = 12;
  r.PREPTIME = 20;
  // ITEM[14] is the fifteenth and last ingredient; together with REMARKS it shows that fields far
  // into the record land in the right place.
  std::strcpy(r.ITEM[14], "Syrup");
  std::strcpy(r.REMARKS, "last field");
  ASSERT_EQ(TBL_ADDREC(handle, &r), kTblOk);
  ASSERT_EQ(TBL_CLOSE(handle), kTblOk);
  const std::string header = platform::testing::read_file("RECIPES.DBF").substr(0, 12);
  // Both lengths are stored low byte first. The header is 32 bytes, then 37 field descriptors of
  // 32 bytes and one end byte: 32 + 1184 + 1 = 1217.
  EXPECT_EQ(std::uint8_t(header[8]) | std::uint8_t(header[9]) << 8, 1217) << "header length";
  EXPECT_EQ(std::uint8_t(header[10]) | std::uint8_t(header[11]) << 8, 1691) << "record length";
  const Lines lines = peer("read", "RECIPES.DBF");
  ASSERT_EQ(lines.size(), 1u);
  // The tabs count the empty fields: 14 lead from ITEM1 to ITEM15, and 18 pass the fifteen HOW
  // lines and both hints to reach PREPTIME.
  EXPECT_EQ(lines[0], " \t12\tPancakes\t\t" + std::string(14, '\t') + "Syrup" + std::string(18, '\t') + "20\tlast field");
}

}  // namespace
}  // namespace data::testing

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

#include "table_fixture.h"
#include "xbase/kit.h"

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
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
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
  keys->push_bytes("n");
  ASSERT_EQ(TBL_DELREC(handle), kTblOk);
  ASSERT_EQ(TBL_CLOSE(handle), kTblOk);
  EXPECT_EQ(peer("read", "PEOPLE.DBF"), (Lines{
                                           " \tAnn\tOslo\t5\t19850101\t1234\t-12.38\t1.5",
                                           "*\tBob\t\t-99\t\t-999999\t0.25\t0.0",
                                           " \t" + full + "\tAlta\t999\t19991231\t7\t99999.99\t9.99",
                                       }));
}

// The recipe record and its description, as the programs have them.
struct Recipe {
  std::int16_t number;
  char name[30];
  char catagory[20];
  char item[15][30];
  char how[15][70];
  char hint1[32];
  char hint2[32];
  std::int16_t preptime;
  char remarks[70];
};
static_assert(sizeof(Recipe) == 1688);

struct RecipeDescription {
  std::vector<std::string> names;
  std::vector<TBL_FIELD> fields;
  std::vector<TBL_KEYSEG> keys;

  RecipeDescription() {
    names = {"number", "name", "catagory"};
    for (int k = 1; k <= 15; ++k) names.push_back("item" + std::to_string(k));
    for (int k = 1; k <= 15; ++k) names.push_back("how" + std::to_string(k));
    names.insert(names.end(), {"hint1", "hint2", "preptime", "remarks"});
    const auto field = [&](std::size_t i, std::int16_t type, std::int16_t length, std::int16_t width,
                           std::size_t offset) {
      fields.push_back({names[i].c_str(), type, length, width, 0, std::int16_t(offset)});
    };
    field(0, kInt16, 2, 3, offsetof(Recipe, number));
    field(1, kCharacter, 30, 0, offsetof(Recipe, name));
    field(2, kCharacter, 20, 0, offsetof(Recipe, catagory));
    for (std::size_t k = 0; k < 15; ++k) field(3 + k, kCharacter, 30, 0, offsetof(Recipe, item) + 30 * k);
    for (std::size_t k = 0; k < 15; ++k) field(18 + k, kCharacter, 70, 0, offsetof(Recipe, how) + 70 * k);
    field(33, kCharacter, 32, 0, offsetof(Recipe, hint1));
    field(34, kCharacter, 32, 0, offsetof(Recipe, hint2));
    field(35, kInt16, 2, 3, offsetof(Recipe, preptime));
    field(36, kCharacter, 70, 0, offsetof(Recipe, remarks));
    keys = {{0, 2, 0, kIntegerKey, 0},   {2, 30, 0, kCharacterKey, 0},  {32, 20, 0, kCharacterKey, 0},
            {52, 30, 0, kCharacterKey, 0}, {82, 30, 0, kCharacterKey, 0}, {112, 30, 0, kCharacterKey, 0},
            {-1, 0, 0, 0, 0}};
  }
};

std::string text(const char* field, std::size_t width) { return std::string(field, strnlen(field, width)); }

TEST_F(TableTest, ARecipeTableMadeByAnIndependentWriterReadsInKeyOrderOnceIndexed) {
  peer("make-recipes", "RECIPES.DBF");
  {
    xbase::Kit kit;
    ASSERT_GE(kit.open_data("RECIPES.DBF"), 0);
    const char* expressions[] = {"NUMBER", "NAME", "CATAGORY", "ITEM1", "ITEM2", "ITEM3"};
    for (int k = 1; k <= 6; ++k)
      ASSERT_GE(kit.create_index("RECIPES" + std::to_string(k) + ".NTX", expressions[k - 1]), 0) << k;
    ASSERT_EQ(kit.close(), 0);
  }
  const RecipeDescription description;
  const std::int16_t handle =
      TBL_OPEN("RECIPES", sizeof(Recipe), kOpenOrCreate, description.keys.data(), 37, description.fields.data());
  ASSERT_GE(handle, 0);
  EXPECT_TRUE(messages.empty());

  const auto walk = [&](std::int16_t index) {
    Lines seen;
    EXPECT_EQ(TBL_SELINX(handle, index), kTblOk);
    Recipe r{};
    for (std::int16_t got = TBL_RESET(handle, &r); got == kTblOk; got = TBL_NEXT(handle, &r))
      seen.push_back(std::to_string(r.number) + " " + text(r.name, 30));
    TBL_ULCKREC(handle);
    return seen;
  };
  const std::string cake = "Bartholomew's Grand Fruit Cake";
  EXPECT_EQ(walk(1), (Lines{"-5 Apple Pie", "0 " + cake, "7 Bread", "12 Pancakes", "999 Apple Pie"}));
  EXPECT_EQ(walk(2), (Lines{"-5 Apple Pie", "999 Apple Pie", "0 " + cake, "7 Bread", "12 Pancakes"}));
  EXPECT_EQ(walk(3), (Lines{"7 Bread", "999 Apple Pie", "12 Pancakes", "-5 Apple Pie", "0 " + cake}));
  EXPECT_EQ(walk(4), (Lines{"999 Apple Pie", "-5 Apple Pie", "12 Pancakes", "7 Bread", "0 " + cake}));

  Recipe r{};
  std::strcpy(r.name, "Apple Pie");
  ASSERT_EQ(TBL_SELINX(handle, 2), kTblOk);
  ASSERT_EQ(TBL_EXACT(handle, &r), kTblOk);
  EXPECT_EQ(r.number, -5);
  EXPECT_EQ(text(r.catagory, 20), "Dessert");
  EXPECT_EQ(text(r.item[0], 30), "Apples, 6");
  EXPECT_EQ(text(r.item[1], 30), "Sugar");
  EXPECT_EQ(r.item[2][0], 0);
  EXPECT_EQ(text(r.how[0], 70), "Mix everything.");
  EXPECT_EQ(text(r.hint1, 32), "Serve warm");
  EXPECT_EQ(r.preptime, 90);
  EXPECT_EQ(text(r.remarks, 70), "from the old book");
  EXPECT_EQ(TBL_NEXT(handle, &r), kTblOk);
  EXPECT_EQ(r.number, 999);
  EXPECT_EQ(TBL_NEXT(handle, &r), kTblNoMoreMatches);

  r = Recipe{};
  r.number = 3;  // the deleted recipe
  ASSERT_EQ(TBL_SELINX(handle, 1), kTblOk);
  EXPECT_EQ(TBL_EXACT(handle, &r), kTblNoRecord);
  r = Recipe{};
  std::strcpy(r.name, "Bart");
  ASSERT_EQ(TBL_SELINX(handle, 2), kTblOk);
  ASSERT_EQ(TBL_PART(handle, &r), kTblOk);
  EXPECT_EQ(std::string(r.name, 30), cake) << "a full name has no terminator";
}

TEST_F(TableTest, AMissingRecipeTableIsMadeEmptyWithSixIndexesInTheSharedLayout) {
  const RecipeDescription description;
  const std::int16_t handle =
      TBL_OPEN("RECIPES", sizeof(Recipe), kOpenOrCreate, description.keys.data(), 37, description.fields.data());
  ASSERT_GE(handle, 0);
  for (int k = 1; k <= 6; ++k) EXPECT_TRUE(std::filesystem::exists("RECIPES" + std::to_string(k) + ".NTX")) << k;
  Recipe r{};
  std::strcpy(r.name, "Pancakes");
  EXPECT_EQ(TBL_EXACT(handle, &r), kTblNoRecord);
  r.number = 12;
  r.preptime = 20;
  std::strcpy(r.item[14], "Syrup");
  std::strcpy(r.remarks, "last field");
  ASSERT_EQ(TBL_ADDREC(handle, &r), kTblOk);
  ASSERT_EQ(TBL_CLOSE(handle), kTblOk);
  const std::string header = platform::testing::read_file("RECIPES.DBF").substr(0, 12);
  EXPECT_EQ(std::uint8_t(header[8]) | std::uint8_t(header[9]) << 8, 1217) << "header length";
  EXPECT_EQ(std::uint8_t(header[10]) | std::uint8_t(header[11]) << 8, 1691) << "record length";
  const Lines lines = peer("read", "RECIPES.DBF");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], " \t12\tPancakes\t\t" + std::string(14, '\t') + "Syrup" + std::string(18, '\t') + "20\tlast field");
}

}  // namespace
}  // namespace data::testing

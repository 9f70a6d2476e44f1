// The recipe table on real files: its layout in memory and in the file,
// opening it in the programs' two modes with every check, full-width
// fields and deleted records.
#include "data/table/recipe_table.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/table/status_messages.h"
#include "data/table/table_internal.h"
#include "data/testing/recipe_record.h"
#include "platform/testing/test_files.h"
#include "runtime/core/fixed_field.h"
#include "screen/core/drawing.h"
#include "screen/core/window_stack.h"
#include "table_fixture.h"
#include "xbase/table/kit.h"

namespace data::testing {
namespace {

namespace fs = std::filesystem;
using platform::testing::read_file;

// The position in this array is the index number less one, the same order as the index expressions
// and key segments the tests compare.
const char* const kIndexFiles[kRecipeKeyCount] = {"RECIPES1.NTX", "RECIPES2.NTX", "RECIPES3.NTX",
                                                  "RECIPES4.NTX", "RECIPES5.NTX", "RECIPES6.NTX"};

std::string name_of(const RECIPE_REC& r) { return std::string(r.NAME, strnlen(r.NAME, sizeof r.NAME)); }

// Makes RECIPES.DBF with the kit directly, from these fields, and no index.
void kit_made_recipes(const std::vector<xbase::FieldSpec>& fields) {
  // A failed ASSERT leaves only this helper and not the test that called it; the failure is still
  // recorded.
  xbase::Kit kit;
  ASSERT_GE(kit.create_data("RECIPES.DBF", fields, false), 0);
  ASSERT_EQ(kit.close(), 0);
}

// Marks record `number` (from 1) of a data file deleted, as another program would.
void mark_deleted(const std::string& path, int number) {
  const std::string file = read_file(path);
  // Bytes 8 and 9 of the file give the header length, low byte first. Record 2 of a recipe table
  // then starts at 1217 + 1691 = 2908, and its first byte is the deletion flag.
  const auto header = std::size_t(std::uint8_t(file[8]) | std::uint8_t(file[9]) << 8);
  // Opening for both input and output keeps the contents; output alone would empty the file. Only
  // the flag changes, and the index files still hold the record's keys.
  std::fstream out(path, std::ios::in | std::ios::out | std::ios::binary);
  out.seekp(std::streamoff(header + std::size_t(number - 1) * kRecipeFileRecordLength));
  out.put('*');
}

// The names the table gives in index `index`'s order, forwards from
// TBL_RESET and backwards from TBL_LAST.
std::vector<std::string> forwards(std::int16_t handle, std::int16_t index) {
  std::vector<std::string> names;
  EXPECT_EQ(TBL_SELINX(handle, index), kTblOk);
  RECIPE_REC r{};
  // Any result but kTblOk ends the loop, so an error shows up as a list that is too short. The
  // unlock after it lets go of the last record read.
  for (std::int16_t got = TBL_RESET(handle, &r); got == kTblOk; got = TBL_NEXT(handle, &r)) names.push_back(name_of(r));
  TBL_ULCKREC(handle);
  return names;
}
std::vector<std::string> backwards(std::int16_t handle, std::int16_t index) {
  std::vector<std::string> names;
  EXPECT_EQ(TBL_SELINX(handle, index), kTblOk);
  RECIPE_REC r{};
  // Equal keys must come out in reverse here too, so the list is the exact mirror of the forward
  // one.
  for (std::int16_t got = TBL_LAST(handle, &r); got == kTblOk; got = TBL_PREV(handle, &r)) names.push_back(name_of(r));
  TBL_ULCKREC(handle);
  return names;
}

using RecipeTableTest = TableTest;

TEST_F(RecipeTableTest, TheLayoutFillsTheOffsetsFromTheRecordWithoutGaps) {
  RECIPE_LAYOUT();
  std::int16_t expected = 0;
  // The file record starts with the one-byte deletion flag, which the record in memory does not
  // have.
  int file_record = 1;
  for (const TBL_FIELD& field : RECIPE_FIELDS) {
    EXPECT_EQ(field.offset, expected) << field.name;
    expected = std::int16_t(expected + field.length);
    // Text takes the same room in both places, but numbers are binary in memory and digits in the
    // file: NUMBER has 2 bytes in memory and 3 places in the file.
    file_record += field.type == kCharacter ? field.length : field.width;
  }
  EXPECT_EQ(expected, kRecipeRecordLength);
  EXPECT_EQ(file_record, kRecipeFileRecordLength);
  // The keys are NUMBER, NAME, CATAGORY and the first three ITEM lines. Each offset is the one
  // before plus its length, such as 2 + 30 = 32 for CATAGORY.
  const std::int16_t key_offsets[] = {0, 2, 32, 52, 82, 112};
  const std::int16_t key_lengths[] = {2, 30, 20, 30, 30, 30};
  for (int k = 0; k < kRecipeKeyCount; ++k) {
    EXPECT_EQ(RECIPE_KEYSEGS[k].offset, key_offsets[k]) << "index " << k + 1;
    EXPECT_EQ(RECIPE_KEYSEGS[k].length, key_lengths[k]) << "index " << k + 1;
    EXPECT_EQ(RECIPE_KEYSEGS[k].numeric, k == 0 ? kIntegerKey : kCharacterKey) << "index " << k + 1;
    EXPECT_EQ(RECIPE_KEYSEGS[k].continuation, 0) << "index " << k + 1;
  }
  // An offset of -1 after the sixth segment marks the end of the list.
  EXPECT_EQ(RECIPE_KEYSEGS[kRecipeKeyCount].offset, -1);
}

TEST_F(RecipeTableTest, EveryFieldLandsAtItsPositionInTheFileRecord) {
  const std::int16_t handle = RECIPE_OPEN(kOpenOrCreate);
  ASSERT_GE(handle, 0);
  RECIPE_REC r = recipe(-42, "Name", "Category");
  // Each line carries its own number, so two lines that changed places would be noticed.
  for (int k = 0; k < 15; ++k) {
    FCOPY(r.ITEM[k], ("item" + std::to_string(k + 1)).c_str(), 30);
    FCOPY(r.HOW[k], ("how" + std::to_string(k + 1)).c_str(), 70);
  }
  FCOPY(r.HINT1, "hint one", 32);
  FCOPY(r.HINT2, "hint two", 32);
  r.PREPTIME = 999;
  FCOPY(r.REMARKS, "remarks", 70);
  ASSERT_EQ(TBL_ADDREC(handle, &r), kTblOk);
  ASSERT_EQ(TBL_CLOSE(handle), kTblOk);

  const std::string record = raw_record("RECIPES.DBF", 1);
  ASSERT_EQ(record.size(), std::size_t(kRecipeFileRecordLength));
  const auto at = [&](std::size_t position, std::size_t width) { return record.substr(position, width); };
  EXPECT_EQ(at(0, 1), " ");
  EXPECT_EQ(at(1, 3), "-42");
  EXPECT_EQ(at(4, 30), "Name" + std::string(26, ' '));
  EXPECT_EQ(at(34, 8), "Category");
  // The 15 ITEM lines of 30 bytes start at 54 and end where HOW begins: 54 + 450 = 504. The 15 HOW
  // lines of 70 bytes then reach 1554, where the hints start.
  for (std::size_t k = 1; k <= 15; ++k) {
    const std::string item = "item" + std::to_string(k), how = "how" + std::to_string(k);
    EXPECT_EQ(at(54 + 30 * (k - 1), item.size()), item);
    EXPECT_EQ(at(504 + 70 * (k - 1), how.size()), how);
  }
  EXPECT_EQ(at(1554, 8), "hint one");
  EXPECT_EQ(at(1586, 8), "hint two");
  EXPECT_EQ(at(1618, 3), "999");
  // Reading the full 70 bytes shows that the last field is padded with blanks up to the end of the
  // record, 1621 + 70 = 1691.
  EXPECT_EQ(at(1621, 70), "remarks" + std::string(63, ' '));

  // The field descriptors carry the upper-case names in order.
  const std::string file = read_file("RECIPES.DBF");
  // The file header and each field descriptor take 32 bytes, so descriptor n starts at 32 * n. The
  // name is padded with zero bytes to 11, and c_str() cuts the padding off.
  const auto field_name = [&](int number) { return std::string(file.substr(32 * std::size_t(number), 11).c_str()); };
  EXPECT_EQ(field_name(1), "NUMBER");
  EXPECT_EQ(field_name(3), "CATAGORY");
  EXPECT_EQ(field_name(18), "ITEM15");
  EXPECT_EQ(field_name(19), "HOW1");
  EXPECT_EQ(field_name(37), "REMARKS");
}

// The schema shipped for xbtool load (and read by the tests and tools that
// make recipe tables without the suite) describes the table the programs
// open: the same fields, widths and indexes in the same order.
TEST(RecipeSchema, TheShippedSchemaIsTheTableTheProgramsOpen) {
  std::ifstream schema(RECIPES_SCHEMA);
  ASSERT_TRUE(schema) << RECIPES_SCHEMA;
  std::vector<std::string> fields, indexes;
  // The first word of a line gives its kind and the rest is kept as one string. Lines of another
  // kind are passed over.
  for (std::string line; std::getline(schema, line);) {
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    std::string rest;
    std::getline(words >> std::ws, rest);
    if (kind == "field") fields.push_back(rest);
    if (kind == "index") indexes.push_back(rest);
  }
  std::vector<std::string> expected_fields;
  // A field gives its name, type and width, and its decimals only when they are not 0, so the
  // schema must leave out a zero. Comparing whole lists checks order and count as well.
  for (const xbase::FieldSpec& f : recipe_file_fields())
    expected_fields.push_back(f.name + " " + f.type + " " + std::to_string(f.width) +
                              (f.decimals != 0 ? " " + std::to_string(f.decimals) : ""));
  EXPECT_EQ(fields, expected_fields);
  std::vector<std::string> expected_indexes;
  for (int k = 0; k < kRecipeKeyCount; ++k)
    expected_indexes.push_back(std::string(kIndexFiles[k]) + " " + kRecipeIndexExpressions[k]);
  EXPECT_EQ(indexes, expected_indexes);
}

TEST_F(RecipeTableTest, AMissingTableIsMadeEmptyWithSixIndexesInModeOne) {
  const std::int16_t handle = RECIPE_OPEN(kOpenOrCreate);
  ASSERT_GE(handle, 0);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(records_in("RECIPES.DBF"), 0);
  const char* const expressions[] = {"NUMBER", "NAME", "CATAGORY", "ITEM1", "ITEM2", "ITEM3"};
  for (int k = 0; k < kRecipeKeyCount; ++k) {
    ASSERT_TRUE(fs::exists(kIndexFiles[k])) << kIndexFiles[k];
    // The header of an NTX file holds the key expression from byte 22, ended by a zero byte, so
    // c_str() reads just the expression out of the 256 bytes.
    EXPECT_EQ(read_file(kIndexFiles[k]).substr(22, 256).c_str(), std::string(expressions[k])) << kIndexFiles[k];
  }
  EXPECT_FALSE(fs::exists("RECIPES7.NTX"));

  // Every search in it finds nothing, and says so.
  for (std::int16_t index = 1; index <= kRecipeKeyCount; ++index) {
    ASSERT_EQ(TBL_SELINX(handle, index), kTblOk);
    // The key has a value for each of the six indexes, so none of the searches is made with an
    // empty key.
    RECIPE_REC r = recipe(1, "A", "A", {"A", "A", "A"});
    EXPECT_EQ(TBL_PART(handle, &r), kTblNoRecord) << "index " << index;
    EXPECT_EQ(TBL_EXACT(handle, &r), kTblNoRecord) << "index " << index;
  }
  // The key press is queued before the message is shown, so that it is there when the message
  // waits.
  press_enter();
  EXPECT_EQ(SCRN_STATUS(kTblNoRecord), 1);
  EXPECT_EQ(messages, std::vector<std::string>{"Record Does Not Exist"});
}

TEST_F(RecipeTableTest, AMissingTableIsReportedInModeTwo) {
  const std::int16_t result = RECIPE_OPEN(kMustExist);
  // Handles are 0 or more, so a negative result can be told from one and handed on to RPT_STATUS
  // for its text.
  EXPECT_LT(result, 0);
  EXPECT_TRUE(messages.empty()) << "the layer itself says nothing";
  EXPECT_FALSE(fs::exists("RECIPES.DBF"));
  EXPECT_FALSE(fs::exists("RECIPES1.NTX"));
  press_enter();
  EXPECT_EQ(RPT_STATUS(result), 1);
  EXPECT_EQ(messages, std::vector<std::string>{"Can't Find File"});
}

TEST_F(RecipeTableTest, ATableMadeInModeOneOpensInModeTwo) {
  ASSERT_EQ(TBL_CLOSE(RECIPE_OPEN(kOpenOrCreate)), kTblOk);
  const std::int16_t handle = RECIPE_OPEN(kMustExist);
  EXPECT_GE(handle, 0);
  EXPECT_TRUE(messages.empty());
}

// Tables that fail one check of the opening.
void record_one_byte_short() {
  std::vector<xbase::FieldSpec> fields = recipe_file_fields();
  // REMARKS shrinks from 70 to 69, which makes the record 1690 bytes long instead of 1691.
  fields.back().width = 69;
  kit_made_recipes(fields);
}
void last_field_missing() {  // with the record length still right
  std::vector<xbase::FieldSpec> fields = recipe_file_fields();
  fields.pop_back();
  // Element 34 is HINT2. Widening it from 32 by the 70 of the missing REMARKS keeps the record at
  // 1691 bytes, so the length check passes and the field check is the one that fails.
  fields[34].width = 32 + 70;
  kit_made_recipes(fields);
}
void index_file_missing() {
  // A complete table is made first, so the missing fourth index is the only thing wrong with it.
  ASSERT_EQ(TBL_CLOSE(RECIPE_OPEN(kOpenOrCreate)), kTblOk);
  fs::remove("RECIPES4.NTX");
}

struct CheckCase {
  const char* name;
  void (*make)();
  const char* message;
  friend void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }
};

// Each case names a function that prepares a table with one defect and the message expected for
// it. The test itself does the opening, once for each mode.
class RecipeTableCheck : public TableTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(RecipeTableCheck, RefusesTheFileWithItsMessageInBothModes) {
  for (const std::int16_t mode : {kOpenOrCreate, kMustExist}) {
    // The directory is emptied so that the second mode does not meet the files of the first.
    for (const auto& entry : fs::directory_iterator(".")) fs::remove(entry.path());
    GetParam().make();
    // Making the table may itself call the layer, so the messages are cleared between that and the
    // opening under test.
    messages.clear();
    press_enter();
    // kTblReported tells the caller that the user has already seen the message, unlike the missing
    // file in mode two, which the layer leaves to the caller.
    EXPECT_EQ(RECIPE_OPEN(mode), kTblReported) << "mode " << mode;
    EXPECT_EQ(messages, std::vector<std::string>{GetParam().message}) << "mode " << mode;
    // State left by the refused opening must not carry over into the next mode.
    forget_open_tables();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, RecipeTableCheck,
    ::testing::Values(
        CheckCase{"RecordOneByteShort", record_one_byte_short, "Record Length Change in Existing Datafile RECIPES"},
        CheckCase{"LastFieldMissing", last_field_missing, "Field reference error in REMARKS"},
        CheckCase{"IndexFileMissing", index_file_missing, "Index File-Open Failure"}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

TEST_F(RecipeTableTest, AFullWidthNameHasNoTerminatorAndIsShownAndCopiedWhole) {
  const std::string full = "Grandmother's Sunday Plum Cake";
  ASSERT_EQ(full.size(), 30u);
  const std::int16_t handle = RECIPE_OPEN(kOpenOrCreate);
  ASSERT_GE(handle, 0);
  RECIPE_REC added = recipe(1, full, "Dessert");
  ASSERT_EQ(TBL_ADDREC(handle, &added), kTblOk);

  RECIPE_REC r = recipe(0, full);
  ASSERT_EQ(TBL_SELINX(handle, 2), kTblOk);
  ASSERT_EQ(TBL_EXACT(handle, &r), kTblOk);
  TBL_ULCKREC(handle);
  EXPECT_EQ(std::string(r.NAME, 30), full);
  EXPECT_EQ(r.CATAGORY[0], 'D') << "the category follows the name with no terminator between";

  // One byte more than the field leaves room for the terminator that FSTRCPY adds; FCOPY below
  // goes the other way and fills all 30 bytes without one.
  char copied[31];
  EXPECT_STREQ(FSTRCPY(copied, r.NAME, sizeof r.NAME), full.c_str());
  RECIPE_REC other{};
  FCOPY(other.NAME, copied, sizeof other.NAME);
  EXPECT_EQ(std::memcmp(other.NAME, r.NAME, sizeof r.NAME), 0);

  CREATE_W(1, 1, 3, 80);
  NDISP_W(2, 5, 1, sizeof r.NAME, r.NAME);
  FLUSHSCR();
  // Window column 5 is position 4 of the row. The 31st character must be blank, since drawing past
  // the field would show the D of "Dessert".
  EXPECT_EQ(display->row_text(1).substr(4, 31), full + " ");
}

TEST_F(RecipeTableTest, ARecordMarkedDeletedIsNeverReturned) {
  const std::int16_t made = RECIPE_OPEN(kOpenOrCreate);
  ASSERT_GE(made, 0);
  const auto with_items = [](std::int16_t number, std::string_view name, std::string_view catagory) {
    return recipe(number, name, catagory, {"Flour, 2 cups", "Eggs, 3 large", "Milk"});
  };
  // Numbers, names and categories rise together and the ingredients are the same in all four, so
  // every index gives the same order and one expected list serves for all six.
  for (const RECIPE_REC& r : {with_items(1, "Apple Pie", "Baking"), with_items(2, "Bread", "Baking"),
                              with_items(3, "Cake", "Baking"), with_items(4, "Dumplings", "Soup")})
    ASSERT_EQ(TBL_ADDREC(made, &r), kTblOk);
  ASSERT_EQ(TBL_CLOSE(made), kTblOk);
  // The flag is set while the table is closed, and the table is then opened afresh, so the layer
  // has to find the deletion in the file itself.
  mark_deleted("RECIPES.DBF", 2);

  const std::int16_t handle = RECIPE_OPEN(kMustExist);
  ASSERT_GE(handle, 0);
  const std::vector<std::string> live = {"Apple Pie", "Cake", "Dumplings"};
  const std::vector<std::string> live_backwards = {"Dumplings", "Cake", "Apple Pie"};
  for (std::int16_t index = 1; index <= kRecipeKeyCount; ++index) {
    EXPECT_EQ(forwards(handle, index), live) << "index " << index;
    EXPECT_EQ(backwards(handle, index), live_backwards) << "index " << index;
  }

  ASSERT_EQ(TBL_SELINX(handle, 1), kTblOk);
  RECIPE_REC r = recipe(2, "");
  EXPECT_EQ(TBL_EXACT(handle, &r), kTblNoRecord);
  ASSERT_EQ(TBL_SELINX(handle, 2), kTblOk);
  r = recipe(0, "Bread");
  EXPECT_EQ(TBL_EXACT(handle, &r), kTblNoRecord);
  r = recipe(0, "Br");
  // The only name starting with "Br" is the deleted one. TBL_PART moves on to the next live key,
  // so success does not mean that the name found starts with the text given.
  ASSERT_EQ(TBL_PART(handle, &r), kTblOk);
  EXPECT_EQ(name_of(r), "Cake");
  // In a group of equal keys the deleted one is passed over too.
  ASSERT_EQ(TBL_SELINX(handle, 3), kTblOk);
  r = recipe(0, "", "Baking");
  ASSERT_EQ(TBL_EXACT(handle, &r), kTblOk);
  EXPECT_EQ(name_of(r), "Apple Pie");
  ASSERT_EQ(TBL_NEXT(handle, &r), kTblOk);
  EXPECT_EQ(name_of(r), "Cake");
  // "Dumplings" still follows in the index, but its category is Soup, so the matches for Baking
  // end with "Cake".
  EXPECT_EQ(TBL_NEXT(handle, &r), kTblNoMoreMatches);
  TBL_ULCKREC(handle);
}

}  // namespace
}  // namespace data::testing

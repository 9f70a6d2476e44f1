// The whole program on a headless screen: the screen it shows, a missing
// table made empty, a table that cannot be opened, and the road from the
// start to the chain back to the menu program.
#include "shop/shop_program.h"

#include <filesystem>
#include <string>
#include <vector>

#include "data/table/table_access.h"
#include "shop/shopping_run.h"
#include "shop_fixture.h"

namespace shop::testing {
namespace {

using platform::testing::read_file;
using platform::testing::write_file;

using ShopProgramTest = ShopTest;

// The rows are copied at the first wait and compared after the chain; the attributes are checked
// inside the callback, while that screen still stands.
TEST_F(ShopProgramTest, TheTopMenuStandsOnTheFrame) {
  std::vector<std::string> first;
  at_each_wait([&](int wait) {
    if (wait != 1) return;
    for (int row = 0; row < 24; ++row) first.push_back(screen_text(row));
    EXPECT_EQ(display->attribute_at(0, 24), 0x6F) << "the title in attribute 2";
    EXPECT_EQ(display->attribute_at(1, 0), 0x0F) << "the frame in attribute 5";
    EXPECT_EQ(display->attribute_at(2, 3), 0x0E) << "the number in attribute 9";
    EXPECT_EQ(display->attribute_at(2, 71), 0x1F) << "the preparation time in attribute 10";
  });
  press({kEsc, "\r", "x\r"});
  EXPECT_EQ(chain_of(), scratch / "bin/pantrix");
  // Stops the test unless the first wait came and gave 24 rows, since the lines below index into
  // them.
  ASSERT_EQ(first.size(), 24u);
  // 24 blanks, 33 characters of title and 23 blanks fill the 80 columns, which puts the first
  // title letter at column 24.
  EXPECT_EQ(first[0], std::string(24, ' ') + "PANTRIX -  Making A Shopping List" + std::string(23, ' '));
  EXPECT_EQ(first[1].substr(0, 17), "\xDA\xC4\xC4\xC4\xC4No.\xC4\xC4\xC4\xC4\xC4Name");
  EXPECT_EQ(first[3].substr(31, 13), " Ingredients ");
  // Capitals mark the current choice. The literal is split before eXit because its e is a hex
  // digit and would otherwise be read as part of the escape before it.
  EXPECT_EQ(first[12].substr(27, 23), "MAKELIST\xC4\xC4Inquire\xC4\xC4" "eXit");
  EXPECT_EQ(first[15].substr(19, 41), "Your Selection - to be added to the list ");
  EXPECT_EQ(first[17].substr(26, 28), std::string(27, '_') + " ");
  EXPECT_EQ(first[22][0], '\xC0');
  EXPECT_TRUE(first[23].ends_with(" SELECT  ")) << first[23];
}

TEST_F(ShopProgramTest, AMissingTableIsMadeEmptyAndEverySearchFindsNothing) {
  press({"m", "a", "p", "Ban\r", "\r", kEsc,         // MakeList by name
         "i", "c", "e", "Breads\r", "\r", kEsc,      // Inquire by category
         "m", "n", "p", "\r", "\r", kEsc, "x",       // MakeList by number
         "\r", "x\r"});
  EXPECT_EQ(chain_of(), scratch / "bin/pantrix");
  // One message for each of the three searches, and no other message at a wait.
  EXPECT_EQ(messages, std::vector<std::string>(3, "Record Does Not Exist"));
  for (const char* file : {"RECIPES.DBF", "RECIPES1.NTX", "RECIPES6.NTX"}) {
    EXPECT_NO_THROW(read_file(scratch / file)) << file;
  }
}

// A table of another layout, as another program could leave it.
void make_other_table() {
  // A single field of 30 bytes gives a record length the program's own table does not have, which
  // the next test expects to be reported. The key segments end with the -1 entry.
  static const TBL_FIELD kFields[] = {{"name", data::kCharacter, 30, 30, 0, 0}};
  static const TBL_KEYSEG kKeys[] = {{0, 30, 0, data::kCharacterKey, 0}, {-1, 0, 0, 0, 0}};
  const std::int16_t table = TBL_OPEN("RECIPES", 30, data::kAlwaysCreate, kKeys, 1, kFields);
  ASSERT_GE(table, 0);
  TBL_CLOSE(table);
}

// Holds an item, so a list emptied or begun anew would differ from it.
const std::string kOldList = "\t*> \t\t\t Today's Grocery List \r\n\t*" + std::string(66, '-') + "\r\n\r\n\t  1:  Flour\r\n";

// Nothing is made of the list: a list of that name keeps what it held, and
// none is made where there was none.
TEST_F(ShopProgramTest, ATableThatCannotBeOpenedChainsBackAtOnceAndLeavesTheListAsItWas) {
  make_other_table();
  write_file(scratch / "grocery.lst", kOldList);
  press({"\r"});
  EXPECT_EQ(chain_of(), scratch / "bin/pantrix");
  EXPECT_EQ(messages, std::vector<std::string>{"Record Length Change in Existing Datafile RECIPES"});
  EXPECT_EQ(read_file(scratch / "grocery.lst"), kOldList);
}

TEST_F(ShopProgramTest, ADamagedDataFileThatTheLayerDoesNotTellOfIsToldBeforeTheChain) {
  // 32 zero bytes are too few for a header, so opening fails in another way than with the changed
  // record length above.
  write_file(scratch / "RECIPES.DBF", std::string(32, '\0'));
  press({"\r"});
  EXPECT_EQ(chain_of({"new.lst"}), scratch / "bin/pantrix");
  EXPECT_EQ(messages, std::vector<std::string>{"RECIPES.DBF cannot be opened: file shorter than a header"});
  EXPECT_FALSE(std::filesystem::exists(scratch / "new.lst"));
}

TEST_F(ShopProgramTest, TheTypicalRoadEndsInTheMenuProgramWithTheListComplete) {
  make_recipes({recipe(101, "Banana Bread", "Breads", {"Bananas, 3 ripe", "Flour, 2 cups", "Sugar, 3/4 cup"})});
  std::string title;
  at_each_wait([&](int wait) {
    if (wait == 1) title = screen_text(0);
  });
  press({"m", "a", "p", "Ban\r", "2\r", "\r", kEsc, kEsc, kEsc, "Candles\r", "\r", "p\r"});
  EXPECT_EQ(chain_of({"Party.lst"}), scratch / "bin/pantrix");
  EXPECT_EQ(title.find("Creating"), std::string::npos) << "the start's notice is gone under the screen: " << title;
  const std::string list = read_file(scratch / "Party.lst");
  // The text before the comma becomes the item, so "Flour, 2 cups" is listed as Flour. Bananas is
  // left out, the other two ingredients are numbered 1 and 2, and the typed Candles follows as 3.
  EXPECT_NE(list.find("\r\n\r\n\t  1:  Flour\r\n\t  2:  Sugar\r\n\t  3:  Candles\r\n\r\n"), std::string::npos) << list;
  // The time and date come from kListTime, and the name keeps its capital.
  EXPECT_NE(list.find("*> Filename: Party.lst               Created:  17:05:09  06/14/91\r\n"), std::string::npos);
  // Exactly one print job, with the same bytes as the file.
  EXPECT_EQ(printer.jobs(), std::vector<std::string>{list});
  EXPECT_EQ(processes.replacements(), std::vector<std::string>{scratch / "bin/pantrix"})
      << "PANTRIX found along PATH whatever its case";
}

TEST_F(ShopProgramTest, TheTopMenuComesBackOnTheChoiceLastTaken) {
  std::vector<std::string> menu_rows;
  // Each wait adds a picture: "i" answers the first and Esc the second, so index 2 shows the menu
  // on its return.
  at_each_wait([&](int) { menu_rows.push_back(screen_text(12, 27, 23)); });
  press({"i", kEsc, kEsc, "\r", "x\r"});
  EXPECT_EQ(chain_of(), scratch / "bin/pantrix");
  ASSERT_GE(menu_rows.size(), 3u);
  EXPECT_EQ(menu_rows[2], "MakeList\xC4\xC4INQUIRE\xC4\xC4" "eXit") << "after Esc in the key list";
}

TEST_F(ShopProgramTest, ANameThatBeginsWithCapitalXEndsTheProgramAtOnce) {
  // No keys are scripted here: the program returns by itself, and the empty replacement list
  // confirms that it did not chain.
  EXPECT_EQ(chain_of({"Xmas.lst"}), "exit status 0");
  EXPECT_TRUE(processes.replacements().empty());
}

}  // namespace
}  // namespace shop::testing

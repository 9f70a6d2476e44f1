// The recipe editor on its screen with scripted keys: the screen it shows,
// Add, Edit, Review and Delete with the checks before a recipe is stored,
// and the chain back to the menu program.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "platform/testing/test_files.h"

namespace recipes::testing {
namespace {

using platform::testing::write_file;

// Keeps order and duplicates, so that {7, 7} shows two recipes stored under one number.
std::vector<std::int16_t> numbers_of(const std::vector<RECIPE_REC>& recipes) {
  std::vector<std::int16_t> numbers;
  for (const RECIPE_REC& r : recipes) numbers.push_back(r.NUMBER);
  return numbers;
}

class EditorProgramTest : public EditorTest {};

// The screen is taken at the first wait, before the scripted x is read, so it is the screen as the
// program first shows it.
TEST_F(EditorProgramTest, TheFormStandsInOneBoxWithTheTopMenuOnItsBottomLine) {
  std::string first;
  at_each_wait([&](int wait) {
    if (wait == 1) first = whole_screen();
  });
  press({"x"});
  EXPECT_EQ(run_until_chain(), scratch / "bin/pantrix");
  // The bytes from \xB3 up are line-drawing characters of code page 437. Literals are split before
  // Edit, Delete and Find because E, D and F are hex digits, which the escape \xC4 would otherwise
  // take in.
  const std::vector<std::string> expected_rows = {
      std::string(24, ' ') + "PANTRIX -  Keeping The Recipe Box" + std::string(23, ' '),
      "\xDA\xC4\xC4\xC4\xC4No.\xC4\xC4\xC4\xC4\xC4Name",
      "\xC3" + std::string(28, '\xC4') + " Instructions 1 to 9 ",
      "\xB3  1 " + std::string(70, '_'),
      "\xB3  9 " + std::string(70, '_'),
      "\xC0" + std::string(12, '\xC4') + "ADD\xC4\xC4" "Edit\xC4\xC4Review\xC4\xC4" "Delete\xC4\xC4" "Find\xC4\xC4"
      "Import\xC4\xC4" "exPort\xC4\xC4" "eXit",
  };
  EXPECT_TRUE(first.starts_with(expected_rows[0]));
  // whole_screen() puts a line end after each row, so a row found behind "\n" must begin at the
  // left edge. The title is the first row, with no line end before it, and is checked on its own
  // above.
  for (std::size_t i = 1; i < expected_rows.size(); ++i) {
    EXPECT_NE(first.find("\n" + expected_rows[i]), std::string::npos) << expected_rows[i];
  }
  EXPECT_NE(first.find("Catagory"), std::string::npos);
}

TEST_F(EditorProgramTest, AddStoresWhatEnterKeptWithTheNextFreeNumberAndEmptiesTheForm) {
  make_recipes({recipe(7, "Apple Pie", "Desserts")});
  std::string after_store;
  // Written over at every wait, so what remains is the name field at the last one, well after F10
  // stored the recipe.
  at_each_wait([&](int) { after_store = window_text(3, 14, 30); });
  press({"a",                                   // Add: the number field
         kEnter, "Pear Tart", kEnter, "Desserts", kEnter, "45", kEnter,
         "Pears, 4 ripe", kEnter, "Butter", kTab,  // Tab leaves line 2 as it was: empty
         kPgDn, "Serve warm.", kEnter,           // instruction line 10, on the second page
         kPgUp, "Heat the oven.", kEnter,        // instruction line 1
         kF10});
  press({kEsc, "x"});
  EXPECT_EQ(run_until_chain(), scratch / "bin/pantrix");
  const std::vector<RECIPE_REC> stored = stored_recipes();
  ASSERT_EQ(numbers_of(stored), (std::vector<std::int16_t>{7, 8}));
  const RECIPE_REC& added = stored[1];
  EXPECT_EQ(text(added.NAME), "Pear Tart");
  EXPECT_EQ(text(added.CATAGORY), "Desserts");
  EXPECT_EQ(added.PREPTIME, 45);
  EXPECT_EQ(text(added.ITEM[0]), "Pears, 4 ripe");
  EXPECT_EQ(text(added.ITEM[1]), "");
  EXPECT_EQ(text(added.HOW[0]), "Heat the oven.");
  EXPECT_EQ(text(added.HOW[9]), "Serve warm.");
  EXPECT_TRUE(messages.empty()) << messages.front();
  // An empty field is drawn as underscores, 30 of them for the name.
  EXPECT_EQ(after_store, std::string(30, '_')) << "the form is empty for the next recipe";
}

// One way to answer the warning about a number already in use, with the numbers then expected in
// the table.
struct TakenNumberCase {
  const char* name;
  const char* answer;  // to "Store it with this number all the same?"
  std::vector<std::int16_t> numbers;
};

class TakenNumberTest : public EditorTest, public ::testing::WithParamInterface<TakenNumberCase> {};

// The typed 7 meets the stored 7. F10 brings the message, Enter takes it away, and the answer goes
// to the question after it. With "n" the 7 is deleted and 9 typed, giving {7, 9}; with "y" both
// recipes keep 7. The message comes once in either case, so storing under 9 does not warn again.
TEST_P(TakenNumberTest, IsWarnedOfAndStoredOnlyWhenTheUserSaysSo) {
  const TakenNumberCase& c = GetParam();
  make_recipes({recipe(7, "Apple Pie", "Desserts")});
  press({"a", "7", kEnter, "Plum Cake", kEnter, kF10, kEnter, c.answer});
  if (c.answer[0] == 'n') press({kDel, "9", kEnter, kF10});  // back in the number field
  press({kEsc, "x"});
  EXPECT_EQ(run_until_chain(), scratch / "bin/pantrix");
  EXPECT_EQ(messages, std::vector<std::string>{"Record Exists - Duplicate Key Value"});
  EXPECT_EQ(numbers_of(stored_recipes()), c.numbers);
}

// The case names become part of the test names, so they must differ and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, TakenNumberTest,
                         ::testing::Values(TakenNumberCase{"no_gives_another_number", "n", {7, 9}},
                                           TakenNumberCase{"yes_stores_it_twice", "y", {7, 7}}),
                         [](const ::testing::TestParamInfo<TakenNumberCase>& info) { return info.param.name; });

// Three characters hold -99 to 999, so 1000 is the first number too large. After the refusal the
// field still holds its text, and four Dels clear it before 12 is typed. The single stored recipe
// shows that neither refused attempt left a record behind.
TEST_F(EditorProgramTest, ANumberOutsideTheFileAndAMissingNameAreRefusedWithAMessage) {
  press({"a", "1000", kEnter, kEnter,          // refused; the field again, with 1000 in it
         kDel, kDel, kDel, kDel, "12", kEnter,
         kF10, kEnter,                          // no name: back in the name field
         "Named At Last", kEnter, kF10, kEsc, "x"});
  EXPECT_EQ(run_until_chain(), scratch / "bin/pantrix");
  EXPECT_EQ(messages, (std::vector<std::string>{"Only a number from -99 to 999 fits here", "A recipe needs a name"}));
  const std::vector<RECIPE_REC> stored = stored_recipes();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].NUMBER, 12);
  EXPECT_EQ(text(stored[0].NAME), "Named At Last");
}

// What is pressed at the question whether to store the recipe, and how many recipes the table
// holds in the end.
struct LeavingCase {
  const char* name;
  std::vector<std::string> keys;  // after Esc on a changed form
  std::size_t stored;
};

class LeavingTest : public EditorTest, public ::testing::WithParamInterface<LeavingCase> {};

// In the third case the second Esc answers the question itself and returns to the form. More text
// is typed there, and a further Esc asks again; only then does "n" drop the recipe, so none is
// stored.
TEST_P(LeavingTest, EscOnAChangedFormAsksFirst) {
  const LeavingCase& c = GetParam();
  std::vector<std::string> questions;
  at_each_wait([&](int) {
    // The question may be on the screen at more than one wait, so the test asks only that it was
    // seen, not how often.
    if (screen_text(23).find("Store this recipe before leaving it?") != std::string::npos) questions.push_back("asked");
  });
  press({"a", kEnter, "Soup", kEnter, kEsc});
  // These are raw terminal bytes, "\x1b" for Esc and "\r" for Enter. The x pushed after them must
  // reach the menu, so each case has to end with the form left.
  for (const std::string& key : c.keys) keys->push_bytes(key);
  press({"x"});
  EXPECT_EQ(run_until_chain(), scratch / "bin/pantrix");
  EXPECT_FALSE(questions.empty());
  EXPECT_EQ(stored_recipes().size(), c.stored);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LeavingTest,
    ::testing::Values(LeavingCase{"no_drops_it", {"n"}, 0}, LeavingCase{"yes_stores_it", {"y"}, 1},
                      LeavingCase{"esc_goes_back_into_the_form", {"\x1b", "Broth", "\r", "\x1b", "n"}, 0}),
    [](const ::testing::TestParamInfo<LeavingCase>& info) { return info.param.name; });

// Banana Bread is stored under its own number 2 without a warning, for only a changed number is
// checked. Apple Pie is then moved from 1 to 3, refused, and moved to 5. The numbers end as 2, 3,
// 5: with 1 gone, the edit changed the record and did not add another.
TEST_F(EditorProgramTest, EditChangesTheRecipeFoundAndAChangedNumberIsChecked) {
  make_recipes({recipe(1, "Apple Pie", "Desserts"), recipe(2, "Banana Bread", "Breads"), recipe(3, "Corn Bread", "")});
  press({"e", "a", "p",                          // Edit by name, partial match
         "Ban", kEnter,                          // Banana Bread in the form, at its number
         kTab, kTab, "Quick Breads", kEnter, kF10,
         "Ap", kEnter, "3", kEnter, kF10, kEnter, "n",  // 3 is taken: no
         kDel, "5", kEnter, kF10,
         "Corn", kEnter, kEsc,                   // found, left unchanged without a question
         kEsc, "x"});
  EXPECT_EQ(run_until_chain(), scratch / "bin/pantrix");
  EXPECT_EQ(messages, std::vector<std::string>{"Record Exists - Duplicate Key Value"});
  const std::vector<RECIPE_REC> stored = stored_recipes();
  ASSERT_EQ(numbers_of(stored), (std::vector<std::int16_t>{2, 3, 5}));
  EXPECT_EQ(text(stored[0].CATAGORY), "Quick Breads");
  EXPECT_EQ(text(stored[0].NAME), "Banana Bread");
  EXPECT_EQ(text(stored[2].NAME), "Apple Pie");
}

TEST_F(EditorProgramTest, ReviewPagesThroughEveryFieldAndTurnsThePane) {
  RECIPE_REC first = recipe(1, "Apple Pie", "Desserts", {"Apples, 6"}, {"Peel the apples."});
  std::snprintf(first.HOW[9], sizeof first.HOW[9], "Line ten of the pie.");
  std::snprintf(first.HINT1, sizeof first.HINT1, "Tart apples");
  std::snprintf(first.REMARKS, sizeof first.REMARKS, "Serves 8");
  RECIPE_REC second = recipe(2, "Banana Bread", "Breads", {"Bananas, 3"}, {"Mash the bananas."});
  std::snprintf(second.HOW[9], sizeof second.HOW[9], "Line ten of the bread.");
  make_recipes({first, second});
  std::vector<std::string> rows;
  // Each wait gives one string of 40, 12 and 10 characters: the top line of the pane, the first
  // hint and the remarks. The expected rows are padded to match, as in 19 characters of " 1 Peel
  // the apples." and 21 blanks.
  at_each_wait([&](int) { rows.push_back(window_text(14, 3, 40) + "|" + window_text(21, 6, 12) + "|" +
                                         window_text(22, 6, 10)); });
  press({"r", "n", "p", kEnter,   // Review by number from 0: Apple Pie
         kPgDn, kEnter, kPgUp,    // the second page, kept for Banana Bread; the first page
         kEnter, kEnter,          // End of File, told
         kEsc, "x"});
  EXPECT_EQ(run_until_chain(), scratch / "bin/pantrix");
  EXPECT_EQ(messages, std::vector<std::string>{"End of File"});
  // Looks through all the waits, so a row must have been shown at some time; the order is not
  // checked.
  auto seen = [&](const std::string& row) { return std::find(rows.begin(), rows.end(), row) != rows.end(); };
  EXPECT_TRUE(seen(" 1 Peel the apples." + std::string(21, ' ') + "|" + std::string(12, ' ') + "|" +
                   std::string(10, ' ')));
  EXPECT_TRUE(seen("10 Line ten of the pie." + std::string(17, ' ') + "|Tart apples |Serves 8  "));
  EXPECT_TRUE(seen("10 Line ten of the bread." + std::string(15, ' ') + "|" + std::string(12, ' ') + "|" +
                   std::string(10, ' ')));
  EXPECT_TRUE(seen(" 1 Mash the bananas." + std::string(20, ' ') + "|" + std::string(12, ' ') + "|" +
                   std::string(10, ' ')));
}

// The question is met twice, first left at NO by Enter and then answered with "y", which needs no
// Enter. Hence two waits show it and one shows the offer to pack.
TEST_F(EditorProgramTest, DeleteRemovesTheRecipeFoundOnlyAfterYesAndOffersToPack) {
  make_recipes({recipe(1, "Apple Pie", ""), recipe(2, "Banana Bread", ""), recipe(3, "Corn Bread", "")});
  std::vector<std::string> bottom_lines;
  at_each_wait([&](int) { bottom_lines.push_back(screen_text(23)); });
  press({"d", "n", "e",          // Delete by number, exact match
         "2", kEnter, kEnter,    // Banana Bread: Enter keeps the answer NO
         "2", kEnter, "y", "y",  // yes, then pack
         kEsc, "x"});
  EXPECT_EQ(run_until_chain(), scratch / "bin/pantrix");
  EXPECT_EQ(numbers_of(stored_recipes()), (std::vector<std::int16_t>{1, 3}));
  const auto asked = [&](const std::string& text) {
    return std::count_if(bottom_lines.begin(), bottom_lines.end(),
                         [&](const std::string& line) { return line.find(text) != std::string::npos; });
  };
  EXPECT_EQ(asked("Delete this recipe?  NO"), 2);
  EXPECT_EQ(asked("Do you want to PACK the file?"), 1);
  // Read as raw bytes, because a record merely marked as deleted would be passed over by a walk of
  // the table while its text still stood in the file.
  const std::string data = platform::testing::read_file(scratch / "RECIPES.DBF");
  EXPECT_EQ(data.find("Banana Bread"), std::string::npos) << "packed away";
}

// Thirty-two zero bytes are no table header. One Enter takes the message away and the program
// chains by itself, without an x at the menu.
TEST_F(EditorProgramTest, ATableThatCannotBeOpenedIsToldAndTheMenuProgramTakesOver) {
  write_file(scratch / "RECIPES.DBF", std::string(32, '\0'));
  press({kEnter});
  EXPECT_EQ(run_until_chain(), scratch / "bin/pantrix");
  EXPECT_EQ(messages, std::vector<std::string>{"The recipe table RECIPES cannot be opened: Can't Find File"});
}

TEST_F(EditorProgramTest, AMissingTableIsMadeEmpty) {
  press({"r", "a", "p", "Any", kEnter, kEnter, kEsc, kEsc});
  EXPECT_EQ(run_until_chain(), scratch / "bin/pantrix");
  EXPECT_EQ(messages, std::vector<std::string>{"Record Does Not Exist"});
  EXPECT_TRUE(stored_recipes().empty());
  // An empty list alone would not prove that a table was made, since stored_recipes() also gives
  // one when the table cannot be opened. The index file does.
  EXPECT_NO_THROW(platform::testing::read_file(scratch / "RECIPES6.NTX"));
}

}  // namespace
}  // namespace recipes::testing

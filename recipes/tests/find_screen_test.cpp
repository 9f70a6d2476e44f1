// Find in the recipe editor with scripted keys: the words typed in the
// popup, the list of the recipes holding them in number order, paged; the
// chosen one reviewed and paged on through the list as Review pages, or
// edited and stored, the list then made again; nothing found and a recipe
// another program removed since the list was made, told.
#include <algorithm>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "platform/testing/test_files.h"

namespace recipes::testing {
namespace {

using data::testing::with_remarks;

RECIPE_REC with_hint(RECIPE_REC r, std::string_view hint) {
  put_text(r.HINT1, sizeof r.HINT1, hint);
  return r;
}

class FindScreenTest : public EditorTest {
 protected:
  // The lines of the list on the screen (screen rows 6-21), without the
  // blanks after them; empty when no list is shown.
  std::vector<std::string> list_lines() const {
    std::vector<std::string> lines;
    if (screen_text(3).find("all of:") == std::string::npos) return lines;
    for (int row = 5; row <= 20; ++row) {
      std::string line = screen_text(row, 2, 76);
      line.erase(line.find_last_not_of(' ') + 1);
      if (!line.empty()) lines.push_back(line);
    }
    return lines;
  }
  // The line of the list in the highlight: the one row whose attribute
  // differs from the other rows'.
  std::string chosen_line() const {
    std::vector<std::uint8_t> attributes;
    for (int row = 5; row <= 20; ++row) attributes.push_back(display->attribute_at(row, 3));
    for (int row = 5; row <= 20; ++row) {
      const std::uint8_t attribute = attributes[std::size_t(row - 5)];
      if (std::count(attributes.begin(), attributes.end(), attribute) != 1) continue;
      std::string line = screen_text(row, 2, 76);
      line.erase(line.find_last_not_of(' ') + 1);
      return line;
    }
    return "";
  }
  std::string form_name() const { return window_text(3, 14, 30); }
};

TEST_F(FindScreenTest, ListsTheRecipesHoldingTheWordsAndReviewsThemPagingThroughTheList) {
  make_recipes({recipe(204, "Potato Leek Soup", "Soups"), with_hint(recipe(120, "Leek Tart", "Tarts"), "Chill first"),
                recipe(7, "Lemonade", "Drinks"), recipe(30, "Quiche", "Tarts", {"LEEKS, 2"})});
  std::vector<std::string> first_list, names, legends, words_offered;
  std::string chosen_on_return;
  bool was_asking = false;
  at_each_wait([&](int) {
    if (first_list.empty()) first_list = list_lines();
    if (!first_list.empty() && chosen_on_return.empty() && names.size() == 4) chosen_on_return = chosen_line();
    if (screen_text(23).find("Next") != std::string::npos && screen_text(23).find(" FIND ") != std::string::npos) names.push_back(form_name());
    const bool asking = screen_text(12).find("Words:") != std::string::npos;
    if (asking && !was_asking) words_offered.push_back(screen_text(12, 17, 10));
    was_asking = asking;
  });
  press({"f", "leek", kEnter,  // three recipes, by their numbers
         kDown, kEnter,        // the second reviewed
         kEnter,               // the third
         kEnter, kEnter,       // no fourth: End of File
         kTab,                 // the second again
         kEsc,                 // the list, the second chosen
         kEsc,                 // the popup, the words offered again
         kEsc, "x"});
  EXPECT_EQ(run_until_chain(), scratch / "bin/pantrix");
  EXPECT_EQ(first_list, (std::vector<std::string>{"   30  Quiche                          Tarts",
                                                  "  120  Leek Tart                       Tarts",
                                                  "  204  Potato Leek Soup                Soups"}));
  ASSERT_GE(names.size(), 4u);
  EXPECT_EQ(names[0], "Leek Tart" + std::string(21, ' '));
  EXPECT_EQ(names[1], "Potato Leek Soup" + std::string(14, ' '));
  EXPECT_EQ(names.back(), "Leek Tart" + std::string(21, ' '));
  EXPECT_EQ(messages, std::vector<std::string>{"End of File"});
  EXPECT_EQ(chosen_on_return, "  120  Leek Tart                       Tarts");
  ASSERT_EQ(words_offered.size(), 2u);
  EXPECT_EQ(words_offered[0], std::string(10, '_'));
  EXPECT_EQ(words_offered[1], "leek" + std::string(6, '_'));
}

TEST_F(FindScreenTest, ARecipeEditedFromTheListIsStoredAndTheListMadeAgain) {
  make_recipes({recipe(1, "Leek Tart", "Tarts"), with_remarks(recipe(2, "Lemonade", "Drinks"), "Chill it")});
  std::vector<std::string> lists;
  at_each_wait([&](int) {
    const std::vector<std::string> lines = list_lines();
    if (!lines.empty() && (lists.empty() || lists.back() != lines.front())) lists.push_back(lines.front());
  });
  press({"f", "tart", kEnter,            // Leek Tart alone
         "e",                            // edited at once: the number field
         kTab, "Leek and Onion Tart", kEnter, kF10,
         kEsc, kEsc, "x"});
  EXPECT_EQ(run_until_chain(), scratch / "bin/pantrix");
  EXPECT_TRUE(messages.empty()) << messages.front();
  const std::vector<RECIPE_REC> stored = stored_recipes();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(text(stored[0].NAME), "Leek and Onion Tart");
  EXPECT_EQ(lists, (std::vector<std::string>{"    1  Leek Tart                       Tarts",
                                             "    1  Leek and Onion Tart             Tarts"}));
}

TEST_F(FindScreenTest, ALongListIsPagedSixteenRecipesAPage) {
  std::vector<RECIPE_REC> soups;
  for (std::int16_t n = 1; n <= 20; ++n) soups.push_back(recipe(n, "Soup " + std::to_string(n), "Soups"));
  make_recipes(soups);
  std::vector<std::string> pages, chosen;
  std::string heading;
  at_each_wait([&](int) {
    if (screen_text(3).find("all of:") == std::string::npos) return;
    heading = screen_text(3);
    pages.push_back(heading.substr(heading.find("Page "), 11));
    chosen.push_back(chosen_line());
  });
  press({"f", "SOUP", kEnter, kPgDn, kUp, kEnd, kHome, kEsc, kEsc, "x"});
  EXPECT_EQ(run_until_chain(), scratch / "bin/pantrix");
  EXPECT_EQ(pages, (std::vector<std::string>{"Page 1 of 2", "Page 2 of 2", "Page 1 of 2", "Page 2 of 2",
                                             "Page 1 of 2"}));
  ASSERT_EQ(chosen.size(), 5u);
  EXPECT_EQ(chosen[1], "   17  Soup 17                         Soups");
  EXPECT_EQ(chosen[2], "   16  Soup 16                         Soups");
  EXPECT_EQ(chosen[3], "   20  Soup 20                         Soups");
  EXPECT_EQ(chosen[4], "    1  Soup 1                          Soups");
  EXPECT_NE(heading.find("20 recipes hold all of: SOUP"), std::string::npos) << heading;
}

TEST_F(FindScreenTest, NothingFoundIsToldAndTheWordsAreAskedForAgain) {
  make_recipes({recipe(1, "Leek Tart", "Tarts")});
  press({"f", "lamb", kEnter, kEnter, kEsc, "x"});
  EXPECT_EQ(run_until_chain(), scratch / "bin/pantrix");
  EXPECT_EQ(messages, std::vector<std::string>{"No recipe holds all of these words"});
}

TEST_F(FindScreenTest, ARecipeAnotherProgramRemovedSinceTheListWasMadeIsToldAndTheListMadeAgain) {
  make_recipes({recipe(1, "Apple Pie", "Pies"), recipe(2, "Cherry Pie", "Pies")});
  bool removed = false;
  std::vector<std::size_t> list_lengths;
  at_each_wait([&](int) {
    const std::vector<std::string> lines = list_lines();
    if (lines.empty()) return;
    list_lengths.push_back(lines.size());
    if (!removed) {
      // Another program marks Cherry Pie deleted in the data file.
      const std::string file = platform::testing::read_file(scratch / "RECIPES.DBF");
      const std::size_t header = std::size_t(std::uint8_t(file[8]) | std::uint8_t(file[9]) << 8);
      std::string changed = file;
      changed[header + data::kRecipeFileRecordLength] = '*';
      platform::testing::write_file(scratch / "RECIPES.DBF", changed);
      removed = true;
    }
  });
  press({"f", "pie", kEnter, kDown, kEnter, kEnter, kEsc, kEsc, "x"});
  EXPECT_EQ(run_until_chain(), scratch / "bin/pantrix");
  EXPECT_EQ(messages, std::vector<std::string>{"This recipe was changed or removed since it was found"});
  ASSERT_GE(list_lengths.size(), 2u);
  EXPECT_EQ(list_lengths.front(), 2u);
  EXPECT_EQ(list_lengths.back(), 1u);
}

}  // namespace
}  // namespace recipes::testing

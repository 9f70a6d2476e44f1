// Picking ingredient lines onto the list: the number prompt, the walk from
// the chosen line with its pass rules, and the lines LIST_ADD numbers.
#include "shop/ingredient_picking.h"

#include <string>
#include <vector>

#include "data/recipe_screen/recipe_field_places.h"
#include "platform/video/console.h"
#include "shop/grocery_list_file.h"
#include "shop/list_finish.h"
#include "shop/shopping_run.h"
#include "shop_fixture.h"

namespace shop::testing {
namespace {

// The numbered lines of a list file, as "N: text".
std::vector<std::string> numbered_lines(const std::string& list) {
  // A list line such as "\r\n\t  1:  Flour" leaves "  1:  Flour" after the three skipped
  // characters. The colon at index 3 marks it as numbered, stoi passes over the blanks before the
  // 1, and the text from index 6 gives "1: Flour". The header's and footer's lines have no colon
  // there. The size check keeps both index and substr inside the line.
  std::vector<std::string> lines;
  std::size_t at = 0;
  while ((at = list.find("\r\n\t", at)) != std::string::npos) {
    at += 3;
    // The search goes on from the start of this line, not behind its end, because the CR LF that
    // ends one line also begins the next match.
    const std::size_t end = list.find("\r\n", at);
    const std::string line = list.substr(at, end - at);
    if (line.size() > 6 && line[3] == ':') lines.push_back(std::to_string(std::stoi(line.substr(0, 3))) + ": " + line.substr(6));
  }
  return lines;
}

const RECIPE_REC kBakingRecipe =
    recipe(12, "Pancakes", "Breakfast", {"Flour, 2 cups", "Sugar", "Eggs, 3", "Milk", "Butter, soft"});

class PickItemsTest : public ShopTest {
 protected:
  // PICK_ITEMS takes no argument, so the recipe has to be in the run's state before the call.
  void pick_from(const RECIPE_REC& r) {
    run().recipe = r;
    SHOW_RECIPE(r);
    PICK_ITEMS();
  }
  std::vector<std::string> listed() { return numbered_lines(finished_list()); }
};

// One walk: the keys typed from the number prompt on, the lines then expected on the list as "N:
// text", and the messages expected on the way.
struct PassCase {
  const char* name;
  std::vector<std::string> keys;
  std::vector<std::string> listed;
  std::vector<std::string> messages;
};

class PassRulesTest : public PickItemsTest, public ::testing::WithParamInterface<PassCase> {};

// All keys are queued before the walk starts, since PICK_ITEMS returns only when the walk is over.
TEST_P(PassRulesTest, ListsTheLinesTheWalkAdds) {
  const PassCase& c = GetParam();
  open_shop_screen();
  for (const std::string& k : c.keys) keys->push_bytes(k);
  pick_from(kBakingRecipe);
  EXPECT_EQ(listed(), c.listed);
  EXPECT_EQ(messages, c.messages);
}

// A std::string, so that the cases can append the typed text with +.
const std::string kDown(platform::testing::xterm_keys::kDown);
const std::string kValid = "Valid Responses are 1 thru 15 or ESC";

// Esc at a line's prompt still adds the line shown, which is why most cases list one line more
// than their Enters suggest. In the last case the edit "2 eggs" takes number 1 but is not listed,
// Enter then adds Sugar as 2, and Esc adds Eggs as 3. In the refused case the Enter after 0 and
// after 16 answers the message.
INSTANTIATE_TEST_SUITE_P(
    Cases, PassRulesTest,
    ::testing::Values(
        PassCase{"enter_then_esc_adds_the_line_shown_and_the_next", {"3\r", "\r", "\x1b"}, {"1: Eggs", "2: Milk"}, {}},
        PassCase{"an_edit_taken_with_enter", {"3\r", kDown + "Brown eggs\r", "\x1b"}, {"1: Brown eggs", "2: Milk"}, {}},
        PassCase{"an_edit_left_with_tab_lists_the_text_shown_and_goes_back",
                 {"3\r", kDown + "Brown eggs\t", "\x1b"}, {"1: Eggs", "2: Sugar"}, {}},
        PassCase{"tab_on_line_1_stays_on_line_1", {"1\r", "\t", "\t", "\x1b"}, {"1: Flour", "2: Flour", "3: Flour"}, {}},
        PassCase{"an_empty_line_6_starts_again_at_line_1", {"5\r", "\r", "\x1b"}, {"1: Butter", "2: Flour"}, {}},
        PassCase{"0_and_16_are_refused", {"0\r", "\r", "16\r", "\r", "2\r", "\x1b"}, {"1: Sugar"}, {kValid, kValid}},
        PassCase{"esc_at_the_number_adds_nothing", {"\x1b"}, {}, {}},
        PassCase{"an_edit_that_begins_with_a_digit_uses_its_number_up",
                 {"1\r", kDown + "2 eggs\r", "\r", "\x1b"}, {"2: Sugar", "3: Eggs"}, {}}),
    [](const ::testing::TestParamInfo<PassCase>& info) { return std::string(info.param.name); });

TEST_F(PickItemsTest, ThePromptShowsTheListTextOfTheLineInItsPlace) {
  open_shop_screen();
  std::vector<std::string> at_line_3;
  at_each_wait([&](int) { at_line_3.push_back(window_text(7, 6, 30)); });
  press({"3\r", "\r", "\x1b"});
  pick_from(kBakingRecipe);
  ASSERT_EQ(at_line_3.size(), 4u) << "3, Enter, Enter, Esc";
  EXPECT_EQ(at_line_3[2], "Eggs" + std::string(26, '_')) << "the text before the comma, for editing";
  EXPECT_EQ(window_text(7, 6, 30), "Eggs" + std::string(26, ' ')) << "shown as it went on the list";
  EXPECT_EQ(window_text(8, 6, 30), "Milk" + std::string(26, ' '));
}

TEST_F(PickItemsTest, AfterLine15TheWalkStartsAgainAtLine1) {
  open_shop_screen();
  RECIPE_REC full = recipe(3, "Stew", "Main", {});
  for (int k = 0; k < 15; ++k) std::snprintf(full.ITEM[k], sizeof full.ITEM[k], "Thing%d, 1", k + 1);
  press({"15\r", "\r", "\x1b"});
  pick_from(full);
  EXPECT_EQ(listed(), (std::vector<std::string>{"1: Thing15", "2: Thing1"}));
}

// The line number given to list_text_of counts from 1. A line of nothing but commas gives an empty
// text, and one without a comma is taken whole.
TEST_F(PickItemsTest, LeadingCommasAreSkippedAndTheTextEndsAtTheNextComma) {
  EXPECT_EQ(list_text_of(recipe(1, "a", "b", {",,Salt, a pinch"}), 1), "Salt");
  EXPECT_EQ(list_text_of(recipe(1, "a", "b", {"Salt and pepper"}), 1), "Salt and pepper");
  EXPECT_EQ(list_text_of(recipe(1, "a", "b", {",,,"}), 1), "");
  EXPECT_EQ(list_text_of(recipe(1, "a", "b", {std::string(30, 'z')}), 1), std::string(30, 'z')) << "a full field";
}

// A recipe whose first line cannot be listed: once a pass has to start
// again at line 1, no pass could ever reach a prompt.
TEST_F(PickItemsTest, AWalkThatCanNeverReachAPromptEndsWithoutAddingALine) {
  open_shop_screen();
  const RECIPE_REC odd = recipe(7, "Odd", "Tests", {"2 cups flour", "Sugar"});
  press({"2\r", "\r"});
  pick_from(odd);
  EXPECT_EQ(keys->remaining(), 0u);
  press({"1\r"});
  PICK_ITEMS();
  EXPECT_EQ(listed(), (std::vector<std::string>{"1: Sugar"}));
}

// The counter belongs to the run and not to the recipe: Flour is 1, Tea and Lemon from the second
// recipe are 2 and 3, and the note goes on with 4.
TEST_F(PickItemsTest, TwoRecipesAndTheNotesShareOneNumbering) {
  open_shop_screen();
  press({"1\r", "\x1b"});
  pick_from(kBakingRecipe);
  press({"2\r", "\r", "\x1b"});
  pick_from(recipe(40, "Tea", "Drinks", {"Water, 1 cup", "Tea, 1 bag", "Lemon"}));
  EXPECT_EQ(run().line_counter, 3);
  EXPECT_EQ(window_text(18, 20, 40), "ADDED: Lemon" + std::string(28, ' '));
  EXPECT_EQ(window_text(20, 20, 17), "Recipe No.:    40");
  // Column 27 is the first letter of the item, behind the 7 characters of "ADDED: " that begin at
  // column 20.
  EXPECT_EQ(window_attribute(18, 27), 0x0F) << "attribute 5";
  press({"Candles\r", "\r", "x\r"});
  platform::console_clear();
  LIST_FINISH();
  EXPECT_EQ(listed(), (std::vector<std::string>{"1: Flour", "2: Tea", "3: Lemon", "4: Candles"}));
}

// The first wait is at the number prompt and the third at the line's prompt, so the two legends
// can be compared with the keys each place takes.
TEST_F(PickItemsTest, TheLegendsTellWhatTheKeysDo) {
  open_shop_screen();
  std::vector<std::string> legends;
  at_each_wait([&](int) { legends.push_back(screen_text(23)); });
  press({"2\r", "\x1b"});
  pick_from(kBakingRecipe);
  ASSERT_EQ(legends.size(), 3u) << "2, Enter, Esc";
  EXPECT_EQ(legends[0].substr(0, 40), " F1 Help  Number Select ___  Esc Write  ");
  EXPECT_TRUE(legends[0].ends_with(" CHANGE  ")) << legends[0];
  EXPECT_EQ(legends[2].substr(0, 40), " F1 Help  Enter Next  Tab Prev  Esc Writ");
}

}  // namespace
}  // namespace shop::testing

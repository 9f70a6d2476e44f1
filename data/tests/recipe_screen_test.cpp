// The recipe screen's fields: where SHOW_RECIPE and CLEAR_RECIPE draw them,
// the ingredient numbers, and the entry of a search key.
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

#include "data/table/data_reset.h"
#include "data/recipe_screen/recipe_field_places.h"
#include "data/recipe_screen/recipe_frame.h"
#include "data/recipe_screen/search_key_entry.h"
#include "data/testing/recipe_record.h"
#include "runtime/testing/services_fixture.h"
#include "screen/core/window_stack.h"

namespace recipe_screen {
namespace {

using data::testing::recipe;
using data::testing::with_preptime;

// The main window with the recipe palette on a headless screen.
class RecipeScreenTest : public runtime::testing::ServicesTest {
 protected:
  // The window has to exist before anything is drawn into it, and the flush puts the starting
  // state on the display before a test begins.
  void SetUp() override {
    ServicesTest::SetUp();
    CREATE_W(1, 1, kMainRows, kMainColumns);
    use_recipe_palette();
    FLUSHSCR();
  }
  screen::FreshScreen reset_layers(const platform::HeadlessSetup& setup) override { return data::reset_data(setup); }

  // The text of window (row, col) of the main window, as the screen shows it.
  std::string window_text(int row, int col, int count) const { return screen_text(row - 1, col - 1, count); }
  // Window places count from 1 and the display from 0, so window cell (3, 72) is display cell (2,
  // 71).
  std::uint8_t window_attribute(int row, int col) const { return display->attribute_at(row - 1, col - 1); }
};

TEST_F(RecipeScreenTest, ShowRecipeDrawsEveryFieldInItsPlace) {
  RECIPE_REC r = with_preptime(recipe(1234, "", "Main Dishes"), 90);
  // memcpy writes exactly 30 bytes; a string copy would put its terminator into the first byte of
  // the category that follows.
  std::memcpy(r.NAME, "A name that fills all 30 cells", 30);  // no terminator
  for (int k = 0; k < 15; ++k) std::snprintf(r.ITEM[k], sizeof r.ITEM[k], "Item %d", k + 1);
  SHOW_RECIPE(r);
  FLUSHSCR();
  EXPECT_EQ(window_text(3, 4, 5), "1,234");
  // Reading 31 cells shows that drawing stopped at the field's width and did not run on into "Main
  // Dishes".
  EXPECT_EQ(window_text(3, 14, 31), "A name that fills all 30 cells ");
  EXPECT_EQ(window_text(3, 48, 20), "Main Dishes         ");
  EXPECT_EQ(window_text(3, 72, 5), "   90");
  EXPECT_EQ(window_text(5, 6, 6), "Item 1");
  EXPECT_EQ(window_text(12, 6, 6), "Item 8");
  // The left column holds ingredients 1 to 8 in rows 5 to 12, and the right one 9 to 15 in rows 5
  // to 11. Item 15 is the seventh on the right, so it stands in row 11 and row 12 stays blank
  // there.
  EXPECT_EQ(window_text(5, 46, 6), "Item 9");
  EXPECT_EQ(window_text(11, 46, 7), "Item 15");
  EXPECT_EQ(window_text(12, 46, 30), std::string(30, ' ')) << "no 16th line";
  EXPECT_EQ(window_attribute(3, 4), 0x0E);
  EXPECT_EQ(window_attribute(3, 14), 0x0F);
  EXPECT_EQ(window_attribute(3, 72), 0x1F);
  EXPECT_EQ(window_attribute(11, 46), 0x0F);
}

TEST_F(RecipeScreenTest, ClearRecipeDrawsTheEmptyLookInTheFieldsAttributes) {
  CLEAR_RECIPE();
  FLUSHSCR();
  EXPECT_EQ(window_text(3, 4, 5), "_____");
  EXPECT_EQ(window_text(3, 14, 30), std::string(30, '_'));
  EXPECT_EQ(window_text(3, 48, 20), std::string(20, '_'));
  EXPECT_EQ(window_text(3, 72, 5), "_____");
  EXPECT_EQ(window_text(11, 46, 30), std::string(30, '_'));
  // The cells beside ingredient 8 belong to no field, so they must stay blank and get no
  // underscores.
  EXPECT_EQ(window_text(12, 46, 30), std::string(30, ' '));
  EXPECT_EQ(window_attribute(3, 72), 0x1F);
}

TEST_F(RecipeScreenTest, IngredientNumbersStandBesideTheLinesAndBlankingLeavesNoDigit) {
  show_ingredient_numbers();
  FLUSHSCR();
  EXPECT_EQ(window_text(5, 4, 1), "1");
  EXPECT_EQ(window_text(12, 4, 1), "8");
  // The right-hand numbers take two cells and are right-aligned, so 9 has a blank before it and
  // lines up with 10 to 15.
  EXPECT_EQ(window_text(5, 43, 2), " 9");
  EXPECT_EQ(window_text(6, 43, 2), "10");
  EXPECT_EQ(window_text(11, 43, 2), "15");
  EXPECT_EQ(window_attribute(6, 43), 0x03) << "attribute 1";
  blank_ingredient_numbers();
  FLUSHSCR();
  // The loop includes row 12 on the right, which never had a number, so blanking must leave
  // nothing there either.
  for (int row = 5; row <= 12; ++row) {
    EXPECT_EQ(window_text(row, 4, 1), " ") << row;
    EXPECT_EQ(window_text(row, 43, 2), "  ") << row;
  }
}

// Each case lists the name, the number and the second ingredient after the entry, so a value
// stored in the wrong field shows up as well as one not stored. The result `ended` is 0 for Enter,
// 2 for Tab and 3 for Esc.
struct EntryCase {
  const char* name;
  std::int16_t key;
  const char* typed;
  std::int16_t ended;
  const char* name_after;
  std::int16_t number_after;
  const char* item2_after;
};

class KeyEntryTest : public RecipeScreenTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(KeyEntryTest, OnlyEnterStoresTheValue) {
  const EntryCase& c = GetParam();
  RECIPE_REC r = recipe(12, "Pancakes", "Breakfast", {"Flour, 2 cups", "Milk"});
  // The keys are queued first because enter_search_key reads them before it returns. Each case
  // begins with the terminal sequence for the Down arrow.
  keys->push_bytes(c.typed);
  EXPECT_EQ(enter_search_key(r, c.key), c.ended);
  EXPECT_EQ(std::string(r.NAME, strnlen(r.NAME, 30)), c.name_after);
  EXPECT_EQ(r.NUMBER, c.number_after);
  EXPECT_EQ(std::string(r.ITEM[1], strnlen(r.ITEM[1], 30)), c.item2_after);
}

// The Tab and Esc cases type a full new value and still expect the old one, so the typing must not
// reach the record before Enter. Enter on an empty number stores 0 and does not keep the 12. The
// key kFirstIngredientKey + 1 stands for ITEM[1].
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyEntryTest,
    ::testing::Values(EntryCase{"name_enter", kNameKey, "\x1b[BWaffles\r", 0, "Waffles", 12, "Milk"},
                      EntryCase{"name_tab_keeps", kNameKey, "\x1b[BWaffles\t", 2, "Pancakes", 12, "Milk"},
                      EntryCase{"name_esc_keeps", kNameKey, "\x1b[BWaffles\x1b", 3, "Pancakes", 12, "Milk"},
                      EntryCase{"number_enter", kNumberKey, "\x1b[B305\r", 0, "Pancakes", 305, "Milk"},
                      EntryCase{"number_left_empty_is_0", kNumberKey, "\x1b[B\r", 0, "Pancakes", 0, "Milk"},
                      EntryCase{"number_tab_keeps", kNumberKey, "\x1b[B7\t", 2, "Pancakes", 12, "Milk"},
                      EntryCase{"ingredient_2", kFirstIngredientKey + 1, "\x1b[BEggs\r", 0, "Pancakes", 12, "Eggs"}),
    [](const ::testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.name); });

TEST_F(RecipeScreenTest, TheNumberIsShownAgainThroughThePicture) {
  RECIPE_REC r = recipe(0, "", "", {});
  // No comma is typed, so the one on the screen can only come from drawing the stored number
  // again.
  keys->push_bytes("1500\r");
  enter_search_key(r, kNumberKey);
  FLUSHSCR();
  EXPECT_EQ(window_text(3, 4, 5), "1,500");
}

}  // namespace
}  // namespace recipe_screen

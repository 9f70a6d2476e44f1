// The key and match popups on a headless screen, driven by scripted keys.
#include "data/table/key_selection.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "data/table/data_reset.h"
#include "data/table/recipe_table.h"
#include "screen/widgets/help_request.h"
#include "screen/core/screen_state.h"
#include "screen/core/window_stack.h"
#include "screen/testing/widget_fixture.h"

namespace data::testing {
namespace {

using screen::testing::kEnter;
using screen::testing::kEsc;
using screen::testing::kF1;

// Distinct colours for the attribute indexes, to tell highlights apart.
constexpr std::uint8_t kPlain = 0x07, kMoving = 0x2F, kChosen = 0x4E;

// Where a window stood, 1-based, and its size.
struct Geometry {
  int top, left, rows, cols;
  friend bool operator==(const Geometry&, const Geometry&) = default;
  friend void PrintTo(const Geometry& g, std::ostream* os) {
    *os << g.rows << " by " << g.cols << " at row " << g.top << ", column " << g.left;
  }
};

Geometry current_window() { return {WINPTR->top + 1, WINPTR->left + 1, WINPTR->rows, WINPTR->row_bytes / 2}; }

// `count` labels "<stem>01", "<stem>02", ..., all active.
struct KeyList {
  std::vector<std::string> labels;
  std::vector<KEYFIELD> keys;
  KeyList(const std::string& stem, int count) {
    for (int i = 1; i <= count; ++i) labels.push_back(stem + (i < 10 ? "0" : "") + std::to_string(i));
    for (const std::string& label : labels) keys.push_back({label.c_str(), 1});
  }
};

class KeySelectionTest : public screen::testing::WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    program_screen();
    COLOUR[1] = kPlain;
    COLOUR[3] = kMoving;
    COLOUR[5] = kChosen;
    at_wait = [this] {
      ++waits;
      if (at_each_wait) at_each_wait(waits);
    };
  }
  screen::FreshScreen reset_layers(const platform::HeadlessSetup& setup) override { return reset_data(setup); }

  // Text at window (row, col) of the current window, as the screen shows it.
  std::string text_in_window(int row, int col, int count) const {
    return screen_text(WINPTR->top + row - 1, WINPTR->left + col - 1, count);
  }
  std::uint8_t attribute_in_window(int row, int col) const {
    return display->attribute_at(WINPTR->top + row - 1, WINPTR->left + col - 1);
  }
  // The text of the choice in the moving highlight of the current popup
  // (choices from row 4, column 2), without trailing blanks; empty if none.
  std::string highlighted_choice() const {
    for (int row = 4; row < WINPTR->rows; ++row) {
      if (attribute_in_window(row, 2) != kMoving) continue;
      std::string text = text_in_window(row, 2, WINPTR->row_bytes / 2 - 2);
      return text.erase(text.find_last_not_of(' ') + 1);
    }
    return "";
  }

  // Runs KEY_SELECT over the six recipe keys.
  void select_recipe_key() { KEY_SELECT(RECIPE_KEYFIELDS, kRecipeKeyCount, key, match); }

  int waits = 0;
  std::function<void(int wait)> at_each_wait;  // the wait's number, from 1
  std::int16_t key = 99;
  std::int16_t match = 99;
};

struct GeometryCase {
  const char* name;
  std::vector<KEYFIELD> keys;
  Geometry window;  // the first window the user sees
  int row, col;     // where it shows `text`
  const char* text;
  friend void PrintTo(const GeometryCase& c, std::ostream* os) { *os << c.name; }
};

const KeyList kTwo("", 2);                         // "01", "02": narrower than the title
const KeyList kTwelve("Key number ", 12);          // 13 characters, two columns
const KeyList kTwentyFive("Long label no. ", 25);  // 17 characters, cut to 10

std::vector<KEYFIELD> recipe_keys() { return {std::begin(RECIPE_KEYFIELDS), std::end(RECIPE_KEYFIELDS)}; }

class KeyWindowGeometry : public KeySelectionTest, public ::testing::WithParamInterface<GeometryCase> {};

TEST_P(KeyWindowGeometry, StandsWhereTheKeysFitAndShowsThem) {
  const GeometryCase& c = GetParam();
  Geometry seen{};
  std::string shown;
  at_each_wait = [&](int wait) {
    if (wait != 1) return;
    seen = current_window();
    shown = text_in_window(c.row, c.col, int(std::string(c.text).size()));
  };
  press({kEsc});
  KEY_SELECT(c.keys.data(), std::int16_t(c.keys.size()), key, match);
  EXPECT_EQ(seen, c.window);
  EXPECT_EQ(shown, c.text);
  EXPECT_EQ(key, -1);
  EXPECT_EQ(match, 99) << "no key chosen: the match type is left alone";
  EXPECT_EQ(WINPTR, WINBASE) << "the popups are gone";
}

INSTANTIATE_TEST_SUITE_P(
    Lists, KeyWindowGeometry,
    ::testing::Values(
        // The title, centred, and the keys at rows 4-9, column 2 (the first highlighted).
        GeometryCase{"SixRecipeKeys", recipe_keys(), {8, 32, 10, 17}, 2, 2, " Key Selection "},
        GeometryCase{"SixRecipeKeysLastLabel", recipe_keys(), {8, 32, 10, 17}, 9, 2, "3 Ingredient 3"},
        GeometryCase{"SixRecipeKeysFirstHighlighted", recipe_keys(), {8, 32, 10, 17}, 4, 2, "NO."},
        GeometryCase{"TwoShortKeysKeepTheTitleWidth", kTwo.keys, {8, 32, 6, 17}, 5, 2, "02"},
        // Ten keys to a column; the eleventh starts the second column.
        GeometryCase{"TwelveKeysInTwoColumns", kTwelve.keys, {8, 26, 14, 29}, 5, 16, "Key number 12"},
        // Keys 16 (second column) and 25 (third), with nothing behind the cut label.
        GeometryCase{"TwentyFiveKeysCutToTenCharacters", kTwentyFive.keys, {8, 23, 14, 34}, 9, 13,
                     "Long label           "},
        GeometryCase{"TwentyFiveKeysThirdColumn", kTwentyFive.keys, {8, 23, 14, 34}, 8, 24, "Long label"},
        // A lone active key asks only for the match type.
        GeometryCase{"OneActiveKeyShowsOnlyTheMatchPopup",
                     {{"No.", 0}, {"nAme", 1}, {"Catagory", 0}},
                     {8, 28, 6, 21},
                     2,
                     2,
                     " Type of Key Match "}),
    [](const ::testing::TestParamInfo<GeometryCase>& info) { return std::string(info.param.name); });

TEST_F(KeySelectionTest, TheLayoutCutsLongLabelsOnlyBeyondTwentyKeys) {
  const KeyList twenty("Long label no. ", 20);
  const KeyWindowLayout kept = key_window_layout(twenty.keys.data(), 20);
  EXPECT_EQ(kept.entries.back().label, "Long label no. 20");
  EXPECT_EQ(kept.cols, 2 * 18 + 1);
  const KeyWindowLayout cut = key_window_layout(kTwentyFive.keys.data(), 25);
  EXPECT_EQ(cut.entries.back().label, "Long label");
  EXPECT_EQ(cut.entries.back().key, 25);
}

TEST_F(KeySelectionTest, ALoneActiveKeyGivesItsNumberOrMinusOneOnEsc) {
  const KEYFIELD keys[] = {{"No.", 0}, {"nAme", 0}, {"Catagory", 1}};
  press({kEnter});
  KEY_SELECT(keys, 3, key, match);
  EXPECT_EQ(key, 3);
  EXPECT_EQ(match, kPartialMatch);
  press({kEsc});
  KEY_SELECT(keys, 3, key, match);
  EXPECT_EQ(key, -1);
}

class NoActiveKey : public KeySelectionTest, public ::testing::WithParamInterface<std::int16_t> {};

TEST_P(NoActiveKey, IsReportedAndGivesMinusOne) {
  const KEYFIELD keys[] = {{"No.", 0}, {"nAme", 0}};
  press({kEnter});
  KEY_SELECT(keys, GetParam(), key, match);
  EXPECT_EQ(key, -1);
  EXPECT_EQ(match, 99);
  EXPECT_EQ(messages, std::vector<std::string>{"There are no ACTIVE KEYED FIELDS for this Program"});
}

INSTANTIATE_TEST_SUITE_P(Lists, NoActiveKey, ::testing::Values(std::int16_t(2), std::int16_t(0)),
                         [](const ::testing::TestParamInfo<std::int16_t>& info) {
                           return info.param == 0 ? std::string("Empty") : std::string("AllInactive");
                         });

TEST_F(KeySelectionTest, EscInTheMatchPopupGoesBackToTheKeyListWithTheKeyHighlighted) {
  Geometry window_after{};
  std::string name_row, first_row;
  std::uint8_t name_attribute = 0, first_attribute = 0;
  at_each_wait = [&](int wait) {
    if (wait != 3) return;  // 1 the key list, 2 the match popup, 3 the key list again
    window_after = current_window();
    name_row = text_in_window(5, 2, 4);
    name_attribute = attribute_in_window(5, 2);
    first_row = text_in_window(4, 2, 3);
    first_attribute = attribute_in_window(4, 3);  // behind the trigger "N"
  };
  press({"a", kEsc, kEsc});
  select_recipe_key();
  EXPECT_EQ(window_after, (Geometry{8, 32, 10, 17}));
  EXPECT_EQ(name_row, "NAME");
  EXPECT_EQ(name_attribute, kMoving);
  EXPECT_EQ(first_row, "No.");
  EXPECT_EQ(first_attribute, kPlain);
  EXPECT_EQ(key, -1) << "only Esc in the key list gives up";
  EXPECT_EQ(match, 99);
}

TEST_F(KeySelectionTest, AChoiceAfterEscInTheMatchPopupCounts) {
  press({"a", kEsc, "c", "e"});
  select_recipe_key();
  EXPECT_EQ(key, 3);
  EXPECT_EQ(match, kExactMatch);
}

TEST_F(KeySelectionTest, ChoicesAreRememberedFromCallToCallAndEscForgetsThem) {
  // What each of the first two waits of a call shows highlighted: the key
  // list's choice, then the match popup's.
  std::vector<std::string> highlighted;
  at_each_wait = [&](int wait) {
    if (wait <= 2) highlighted.push_back(highlighted_choice());
  };
  const auto call = [&](std::initializer_list<std::string_view> script) {
    highlighted.clear();
    waits = 0;
    key = match = 99;
    press(script);
    select_recipe_key();
  };

  call({"3", "e"});
  EXPECT_EQ(key, 6);
  EXPECT_EQ(match, kExactMatch);

  // Both popups open on the last choices; Enter takes them.
  call({kEnter, kEnter});
  EXPECT_EQ(highlighted, (std::vector<std::string>{"3 INGREDIENT 3", "EXACT KEY MATCH"}));
  EXPECT_EQ(key, 6);
  EXPECT_EQ(match, kExactMatch);

  // Esc in the match popup, then in the key list, forgets both choices.
  call({kEnter, kEsc, kEsc});
  EXPECT_EQ(key, -1);
  EXPECT_EQ(match, 99);

  call({kEnter, kEnter});
  EXPECT_EQ(highlighted, (std::vector<std::string>{"NO.", "PARTIAL KEY MATCH"}));
  EXPECT_EQ(key, 1);
  EXPECT_EQ(match, kPartialMatch);
}

TEST_F(KeySelectionTest, TheMatchPopupRemembersItsChoiceOnItsOwn) {
  std::int16_t type = 99;
  press({"e"});
  EXPECT_EQ(MATCH_SELECT(12, 5, type), 1);
  EXPECT_EQ(type, kExactMatch);
  std::string first;
  Geometry window{};
  at_each_wait = [&](int wait) {
    if (wait == 1) first = highlighted_choice(), window = current_window();
  };
  waits = 0;
  press({kEsc});
  EXPECT_EQ(MATCH_SELECT(12, 5, type), 0);
  EXPECT_EQ(first, "EXACT KEY MATCH");
  EXPECT_EQ(window, (Geometry{12, 5, 6, 21}));
  EXPECT_EQ(type, kExactMatch) << "Esc leaves the match type alone";
  press({kEnter});
  EXPECT_EQ(MATCH_SELECT(12, 5, type), 1);
  EXPECT_EQ(type, kPartialMatch) << "Esc made the first choice the starting one again";
}

struct TriggerCase {
  const char* typed;
  std::int16_t key;
  friend void PrintTo(const TriggerCase& c, std::ostream* os) { *os << '"' << c.typed << '"'; }
};

class RecipeKeyTrigger : public KeySelectionTest, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(RecipeKeyTrigger, ChoosesItsKey) {
  press({GetParam().typed, "p"});
  select_recipe_key();
  EXPECT_EQ(key, GetParam().key);
  EXPECT_EQ(match, kPartialMatch);
}

INSTANTIATE_TEST_SUITE_P(Triggers, RecipeKeyTrigger,
                         ::testing::Values(TriggerCase{"n", 1}, TriggerCase{"A", 2}, TriggerCase{"c", 3},
                                           TriggerCase{"1", 4}, TriggerCase{"2", 5}, TriggerCase{"3", 6}),
                         [](const auto& info) { return "Typed" + std::string(info.param.typed); });

TEST_F(KeySelectionTest, AKeyNumberIsItsPlaceInTheWholeList) {
  const KEYFIELD keys[] = {{"No.", 0}, {"nAme", 1}, {"Catagory", 0}, {"1 Ingredient 1", 1}};
  press({kEnter, kEnter});  // the first active key
  KEY_SELECT(keys, 4, key, match);
  EXPECT_EQ(key, 2);
  forget_key_choices();
  press({screen::testing::kDown, kEnter, kEnter});  // the second
  KEY_SELECT(keys, 4, key, match);
  EXPECT_EQ(key, 4);
}

TEST_F(KeySelectionTest, HelpIsNumberTwoInTheKeyListAndThreeInTheMatchPopup) {
  static std::vector<int> asked;
  asked.clear();
  TFN = "shop";
  screen::set_help_viewer([](const char*, std::int16_t n) -> std::int16_t {
    asked.push_back(n);
    return 1;
  });
  press({kF1, "a", kF1, kEnter});
  select_recipe_key();
  EXPECT_EQ(asked, (std::vector<int>{2, 3}));
  EXPECT_EQ(key, 2);
}

}  // namespace
}  // namespace data::testing

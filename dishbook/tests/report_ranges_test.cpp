// The ranges: the byte-wise test of each kind of range, and the Ranges menu
// with its FROM/TO windows driven by keys.
#include "dishbook/report_ranges.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recipe_fixture.h"
#include "report_fixture.h"
#include "screen/core/key_codes.h"
#include "screen/core/window_stack.h"

namespace dishbook::testing {
namespace {

class RangeTest : public ReportTest {
 protected:
  ReportRanges& ranges = report_ranges();
  TextRange& names = report_ranges().texts[0];
};

TEST_F(RangeTest, TextBoundsCompareByteForByteUpToTheFirstDifferenceOrEnd) {
  struct Case {
    const char* from;
    const char* to;
    const char* name;
    bool inside;
  } cases[] = {
      {"APP", "APPLE", "APPLE", true},          // equal to TO
      {"APP", "APPLE", "APP", true},            // equal to FROM
      {"APP", "APPLE", "APPLE PIE", false},     // goes on after TO
      {"APP", "APPLE", "APPLESAUCE", false},
      {"APP", "APPLE", "APPETISER", true},      // starts with FROM
      {"APP", "APPLE", "AP", false},
      {"APP", "APPLE", "Apple", false},         // small letters come after capitals
      {"A", "B", "B", true},
      {"A", "B", "BANANA", false},              // every name going on after B
      {"A", "B", "AZURE", true},
      {"A", "B", "", false},
      {"", "", "", true},
      {"", "A", "\x80pfel", false},             // code page 437 letters after ASCII
      {"", "\xff", "\x80pfel", true},
  };
  for (const Case& c : cases) {
    names = TextRange{kRangeActive, {}, {}};
    std::snprintf(names.from, sizeof names.from, "%s", c.from);
    std::snprintf(names.to, sizeof names.to, "%s", c.to);
    EXPECT_EQ(in_ranges(recipe(1, c.name)), c.inside) << c.from << " to " << c.to << ": " << c.name;
  }
}

TEST_F(RangeTest, AFieldThatFillsItsWidthIsComparedOverItsWidthOnly) {
  const std::string thirty(30, 'M');
  names = TextRange{kRangeActive, {}, {}};
  std::snprintf(names.from, sizeof names.from, "%s", thirty.c_str());
  std::snprintf(names.to, sizeof names.to, "%s", thirty.c_str());
  RECIPE_REC full = recipe(1, thirty);
  EXPECT_TRUE(in_ranges(full));
  full.CATAGORY[0] = 'Z';  // the bytes after the name, with no terminator between
  EXPECT_TRUE(in_ranges(full));
}

TEST_F(RangeTest, EveryActiveRangeMustHoldAndInactiveOnesCountForNothing) {
  const RECIPE_REC soup = recipe(42, "Lentil Soup", "Soup", {"Lentils, 250 g", "Onion, 1"});
  EXPECT_TRUE(in_ranges(soup)) << "all inactive";
  ranges.number = NumberRange{kRangeActive, -5, 42};
  ranges.texts[1] = TextRange{kRangeActive, "Soup", "Soup"};
  ranges.texts[2] = TextRange{kRangeActive, "L", "M"};
  ranges.texts[3] = TextRange{kRangeActive, "O", "P"};
  EXPECT_TRUE(in_ranges(soup));
  for (const std::int16_t number : {-6, 43}) {
    RECIPE_REC other = soup;
    other.NUMBER = number;
    EXPECT_FALSE(in_ranges(other)) << number;
  }
  ranges.texts[3] = TextRange{kRangeActive, "P", "Q"};
  EXPECT_FALSE(in_ranges(soup)) << "the second ingredient";
  ranges.texts[3].status = screen::key_code::esc;
  EXPECT_TRUE(in_ranges(soup)) << "a range left with Esc";
  REPORT_RECORD = soup;
  EXPECT_EQ(IN_RANGE(), 1);
}

// The Ranges menu stands at row 4, column 23; a name range window at row
// 11, column 30, its fields at window column 9 of rows 2 and 4.
constexpr int kFromRow = 11;      // 0-based screen row of window row 2
constexpr int kFieldColumn = 37;  // 0-based screen column of window column 9

TEST_F(RangeTest, EnterOnBothBoundsMakesARangeActiveAndItReopensWithThem) {
  CREATE_W(1, 1, 24, 80);
  std::vector<std::string> seen;
  at_each_wait([&](int wait) {
    if (wait == 1) {
      for (int row = 3; row <= 11; ++row) seen.push_back(screen_text(row, 22, 34));
    }
  });
  press({"a", "APP", kEnter, "APPLE", kEnter, kEsc});
  RANGE_MENU();
  EXPECT_EQ(names.status, kRangeActive);
  EXPECT_STREQ(names.from, "APP");
  EXPECT_STREQ(names.to, "APPLE");
  EXPECT_EQ(seen[0].substr(0, 1), "\xda") << "a frame of single lines";
  EXPECT_EQ(seen[1].substr(13, 6), "Ranges");
  EXPECT_EQ(seen[3].substr(2, 3), "NO.") << "the first entry is offered";
  EXPECT_EQ(seen[4].substr(2, 4), "nAme");
  EXPECT_EQ(seen[7].substr(2, 14), "2 Ingredient 2");
  EXPECT_EQ(WINPTR, WINBASE);
}

TEST_F(RangeTest, EscOnTheToBoundMakesARangeInactiveAndItReopensEmpty) {
  CREATE_W(1, 1, 24, 80);
  names = TextRange{kRangeActive, "APP", "APPLE"};
  std::vector<std::string> from_field;
  at_each_wait([&](int wait) {
    if (wait == 2 || wait == 5) from_field.push_back(screen_text(kFromRow, kFieldColumn, 5));
  });
  // Wait 2: FROM of the active range; Enter keeps it, Esc on TO; the menu
  // comes back on "nAme", Enter opens it again (wait 5: FROM, now empty).
  press({"a", kEnter, kEsc, kEnter, kEsc, kEsc});
  RANGE_MENU();
  EXPECT_EQ(from_field, (std::vector<std::string>{"APP__", "_____"}));
  EXPECT_EQ(names.status, screen::key_code::esc);
  EXPECT_STREQ(names.from, "");
}

TEST_F(RangeTest, TheNumberRangeWithTwoEmptyFieldsIsZeroToZero) {
  CREATE_W(1, 1, 24, 80);
  press({"n", kEnter, kEnter, kEsc});
  RANGE_MENU();
  EXPECT_EQ(ranges.number.status, kRangeActive);
  EXPECT_EQ(ranges.number.from, 0);
  EXPECT_EQ(ranges.number.to, 0);
  EXPECT_TRUE(in_ranges(recipe(0, "Zero")));
  EXPECT_FALSE(in_ranges(recipe(1, "One")));
}

TEST_F(RangeTest, TheNumberRangeTakesSignedNumbersAndOnlyEnterEndsIt) {
  CREATE_W(1, 1, 24, 80);
  press({"n", kEsc, "-5", kEnter, "120", kEnter, kEsc});
  RANGE_MENU();
  EXPECT_EQ(ranges.number.status, kRangeActive);
  EXPECT_EQ(ranges.number.from, -5);
  EXPECT_EQ(ranges.number.to, 120);
}

TEST_F(RangeTest, TextRangeWindowsOfEveryWidthFitTheScreen) {
  CREATE_W(1, 1, 24, 80);
  struct Case {
    std::int16_t width;
    int top, left, rows, cols;
  } cases[] = {{20, 10, 29, 5, 29}, {41, 10, 29, 5, 50}, {42, 10, 29, 5, 51}, {71, 10, 0, 5, 80}, {72, 10, 2, 6, 74}};
  for (const Case& c : cases) {
    int top = 0, left = 0, rows = 0, cols = 0;
    at_each_wait([&](int) {
      top = WINPTR->top, left = WINPTR->left, rows = WINPTR->rows, cols = WINPTR->row_bytes / 2;
    });
    press({kEsc});
    char from[81] = "", to[81] = "";
    std::int16_t status = kRangeInactive;
    RANGE_TEXT(c.width, 28, from, to, status);
    EXPECT_EQ((std::vector<int>{top, left, rows, cols}), (std::vector<int>{c.top, c.left, c.rows, c.cols})) << c.width;
    EXPECT_EQ(status, screen::key_code::esc);
  }
}

}  // namespace
}  // namespace dishbook::testing

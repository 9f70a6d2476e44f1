#include "screen/widgets/key_legend.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "screen/core/screen_state.h"
#include "screen/core/window_stack.h"
#include "screen/testing/widget_fixture.h"

namespace screen::testing {
namespace {

class KeyLegendTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    GET_TERM();
    // GET_TERM loads a whole palette into COLOUR, so these two entries must be set after it.
    COLOUR[2] = 0x6F;  // highlighted
    COLOUR[5] = 0x0F;  // plain
  }
  // 'H' for a highlighted cell, '.' for a plain one, per screen column.
  std::string attributes() const {
    std::string marks;
    for (int col = 0; col < 80; ++col) marks += display->attribute_at(kMessageRow, col) == 0x6F ? 'H' : '.';
    return marks;
  }
};

struct LegendCase {
  const char* name;
  std::string legend;
  std::string text;   // screen row 23
  std::string marks;  // attributes() of that row
  friend void PrintTo(const LegendCase& c, std::ostream* os) { *os << c.name; }
};

std::string padded(std::string s) {
  // Lengthens a short string with blanks and would cut a longer one, so the result fits one
  // 80-column row.
  s.resize(80, ' ');
  return s;
}
std::string marks(std::string s) {
  s.resize(80, '.');
  return s;
}

class KeyLegendLayoutTest : public KeyLegendTest, public ::testing::WithParamInterface<LegendCase> {};

TEST_P(KeyLegendLayoutTest, ShowsTheLegend) {
  program_screen();
  KEYS_W(GetParam().legend.c_str());
  FLUSHSCR();
  EXPECT_EQ(screen_text(kMessageRow), GetParam().text);
  EXPECT_EQ(attributes(), GetParam().marks);
}

// A caret switches the highlight and takes no column itself. In "a^b^c^def" column 0 stays blank,
// a is plain, b highlighted, c plain and def highlighted, which gives "..H.HHH". Text after '>' is
// highlighted, keeps its carets and ends at column 78: "END" fills columns 76 to 78 and column 79
// stays blank and plain.
INSTANTIATE_TEST_SUITE_P(
    Legends, KeyLegendLayoutTest,
    ::testing::Values(
        LegendCase{"Menu", "^F1^ Help  ^Arrows^ Select  ^Enter^ Invoke  ^Esc^ Exit> SELECT ",
                   padded(" F1 Help  Arrows Select  Enter Invoke  Esc Exit").substr(0, 71) + " SELECT  ",
                   marks(".HH.......HHHHHH.........HHHHH.........HHH").substr(0, 71) + "HHHHHHHH."},
        LegendCase{"OddCaretsLeaveTheRestHighlighted", "a^b^c^def", padded(" abcdef"),
                   marks("..H.HHH")},
        LegendCase{"CaretsOnly", "^^^^", padded(""), marks("")},
        LegendCase{"RightPartOnly", ">END", padded("").substr(0, 76) + "END ", marks("").substr(0, 76) + "HHH."},
        LegendCase{"RightPartKeepsCarets", "x>^y^", padded(" x").substr(0, 76) + "^y^ ",
                   marks("").substr(0, 76) + "HHH."},
        LegendCase{"LongLegendStopsAtColumn80", "^" + std::string(90, 'w'),
                   " " + std::string(79, 'w'), "." + std::string(79, 'H')}),
    [](const ::testing::TestParamInfo<LegendCase>& info) { return std::string(info.param.name); });

TEST_F(KeyLegendTest, ReplacesTheLegendBefore) {
  program_screen();
  KEYS_W("^F1^ a much longer legend than the next one");
  // The second legend is shorter and has no carets, so both leftover letters and leftover
  // highlighting of the first would show up here.
  KEYS_W("short");
  FLUSHSCR();
  EXPECT_EQ(screen_text(kMessageRow), padded(" short"));
  EXPECT_EQ(attributes(), marks(""));
}

TEST_F(KeyLegendTest, ShownAtOnceOnAWindowAlreadyOnTheScreen) {
  program_screen();
  KEYS_W("^Esc^ Exit");
  // No FLUSHSCR is called in this test, so the cleared flag and the visible text come from KEYS_W
  // itself.
  EXPECT_EQ(ON_STATUS, 0) << "flushed already";
  EXPECT_EQ(screen_text(kMessageRow, 0, 10), " Esc Exit ");
}

TEST_F(KeyLegendTest, NewWindowShowsItsLegendWithItself) {
  CREATE_W(5, 5, 3, 20);
  KEYS_W("x");
  EXPECT_NE(WINPTR->flags & WIN_STATUS_NEW, 0) << "waits for the window's first showing";
  FLUSHSCR();
  EXPECT_EQ(screen_text(kMessageRow, 0, 3), " x ");
}

TEST_F(KeyLegendTest, WithoutWindowNothingHappens) {
  KEYS_W("x");
  // No window was created, and KEYS_W must not make one of its own.
  EXPECT_EQ(WINBASE, nullptr);
}

}  // namespace
}  // namespace screen::testing

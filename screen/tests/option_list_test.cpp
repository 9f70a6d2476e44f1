/*
 * Puts a table of choices through its three stages: finding the trigger character of a text,
 * painting the choices, and running the menu on keys. The painting tests call DSP_OPT and read
 * characters and attributes back from the headless display. The running tests queue their keys
 * first and then call DO_OPTIONS, which returns an index or -1. What was painted last is
 * remembered from call to call, so several tests scribble over choices between two calls and then
 * look at which of them were painted again.
 */
#include "screen/widgets/option_list.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "screen/widgets/field_entry.h"
#include "screen/widgets/help_request.h"
#include "screen/core/key_codes.h"
#include "screen/core/screen_state.h"
#include "screen/core/window_stack.h"
#include "screen/testing/widget_fixture.h"

namespace screen::testing {
namespace {

// Four choices on window rows 3-6 from column 5 (screen rows 2-5, column 4),
// moving highlight 3, chosen highlight 5.
const OPTREC kMenu[] = {
    {3, 5, "MakeList"}, {4, 5, "Print"}, {5, 5, "  eXit"}, {6, 5, "about"}, {3, 5, nullptr},
};
// Stands on the same cells as the first two choices of kMenu, so that only the table tells the two
// apart. The entry with a null text ends a table.
const OPTREC kOther[] = {{3, 5, "One"}, {4, 5, "Two"}, {3, 5, nullptr}};
// Screen cells count from 0 and window cells from 1: choice 2, at window (5, 5), is read at screen
// row 2 + 2 = 4, column 4.
constexpr int kFirstScreenRow = 2;
constexpr int kScreenCol = 4;

// Distinct colours for the attribute indexes, to tell them apart on the screen.
constexpr std::uint8_t kPlain = 0x07, kMoving = 0x2F, kChosen = 0x4E, kTrigger = 0x0B;

class OptionListTest : public WidgetTest {
 protected:
  // The colours are set last, so they replace whatever the two set-up calls left at these four
  // palette indexes.
  void SetUp() override {
    WidgetTest::SetUp();
    program_screen();
    COLOUR[1] = kPlain;
    COLOUR[3] = kMoving;
    COLOUR[5] = kChosen;
    COLOUR[9] = kTrigger;
    // An index into COLOUR, not a colour: triggers come out as COLOUR[9], which is kTrigger.
    TRIGGER_ATTR = 9;
  }

  // Flushes first, since output can still be held back. The default of 9 cells reads one cell past
  // "MakeList", the longest text.
  std::string choice_text(int index, int count = 9) const {
    FLUSHSCR();
    return screen_text(kFirstScreenRow + index, kScreenCol, count);
  }
  // `offset` counts from the first cell of the text, leading blanks included: the X of "  eXit" is
  // at offset 3.
  std::uint8_t choice_attribute(int index, int offset = 0) const {
    FLUSHSCR();
    return display->attribute_at(kFirstScreenRow + index, kScreenCol + offset);
  }
  // Writes over the cells of a choice, to see whether it is painted again.
  static void scribble(int index) { put(3 + index, 5, 1, "########"); }
};

// --- triggers -----------------------------------------------------------------

struct TriggerCase {
  const char* name;
  const char* text;
  // In upper case even where the text has a small letter: 'A' for "  about".
  char trigger;
  // Counts from 0 and includes leading blanks; -1 goes with the '\0' of a text that has no
  // trigger.
  std::int16_t position;
  friend void PrintTo(const TriggerCase& c, std::ostream* os) { *os << c.name; }
};

class TriggerTest : public ::testing::TestWithParam<TriggerCase> {};

TEST_P(TriggerTest, FindsTheTriggerAndItsPosition) {
  // No case expects 99, so a position that KEYTRIG left unset would show, also where -1 is due.
  std::int16_t position = 99;
  EXPECT_EQ(KEYTRIG(GetParam().text, position), GetParam().trigger);
  EXPECT_EQ(position, GetParam().position);
}

// The leftmost capital, digit or '!' wins: in "go 2nd Time" the 2 at position 3 comes before the T
// at 7. Only without any of these does the first non-blank character count, so "go!" gives '!' and
// not 'G'.
INSTANTIATE_TEST_SUITE_P(
    Texts, TriggerTest,
    ::testing::Values(TriggerCase{"FirstUpperCase", "MakeList", 'M', 0},
                      TriggerCase{"UpperCaseInside", "  eXit", 'X', 3},
                      TriggerCase{"DigitFirst", "go 2nd Time", '2', 3},
                      TriggerCase{"Exclamation", "go!", '!', 2},
                      TriggerCase{"NoneTakesTheFirstNonBlank", "  about", 'A', 2},
                      TriggerCase{"PunctuationFallback", " -x", '-', 1},
                      TriggerCase{"Empty", "", '\0', -1},
                      TriggerCase{"Blanks", "   ", '\0', -1}),
    [](const ::testing::TestParamInfo<TriggerCase>& info) { return std::string(info.param.name); });

TEST(ForceUpperTest, UpperCasesIntoItsOwnBuffer) {
  // Each result is compared before the next call, because the text lives in a buffer that belongs
  // to FORCEUPPER.
  const char* first = FORCEUPPER("eXit 2!");
  EXPECT_STREQ(first, "EXIT 2!");
  EXPECT_STREQ(FORCEUPPER("\x82t\x82"), "\x82T\x82") << "code page 437 letters stay as they are";
  EXPECT_STREQ(FORCEUPPER(nullptr), "");
}

// --- painting -------------------------------------------------------------------

TEST_F(OptionListTest, PaintsEveryChoiceWithTheHighlightAndTheTriggers) {
  std::int16_t sel = 1;
  EXPECT_EQ(DSP_OPT(kMenu, sel), 1);
  FLUSHSCR();
  EXPECT_EQ(choice_text(0), "MakeList ");
  // The highlighted choice is painted in capitals, the others as the table has them.
  EXPECT_EQ(choice_text(1), "PRINT    ");
  EXPECT_EQ(choice_text(2), "  eXit   ");
  EXPECT_EQ(choice_text(3), "about    ");
  // Covers all five letters of "Print": under the highlight the trigger P has no colour of its
  // own.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(choice_attribute(1, i), kMoving) << i;
  EXPECT_EQ(choice_attribute(0, 0), kTrigger);
  EXPECT_EQ(choice_attribute(0, 1), kPlain);
  EXPECT_EQ(choice_attribute(2, 2), kPlain);
  EXPECT_EQ(choice_attribute(2, 3), kTrigger);
  EXPECT_EQ(choice_attribute(3, 0), kTrigger) << "a choice without upper case: its first character";
}

struct WrapCase {
  const char* name;
  std::int16_t sel;
  std::int16_t wrapped;
  friend void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }
};

class OptionWrapTest : public OptionListTest, public ::testing::WithParamInterface<WrapCase> {};

// An index outside the table goes to the opposite end, however far out it is, and not by
// remainder: 90 gives 0, although 90 % 4 is 2.
TEST_P(OptionWrapTest, WrapsTheIndexAndStoresItBack) {
  std::int16_t sel = GetParam().sel;
  EXPECT_EQ(DSP_OPT(kMenu, sel), GetParam().wrapped);
  EXPECT_EQ(sel, GetParam().wrapped);
  FLUSHSCR();
  EXPECT_EQ(choice_attribute(GetParam().wrapped), kMoving);
}

INSTANTIATE_TEST_SUITE_P(Indexes, OptionWrapTest,
                         ::testing::Values(WrapCase{"BelowFirst", -1, 3}, WrapCase{"FarBelow", -40, 3},
                                           WrapCase{"PastLast", 4, 0}, WrapCase{"FarPast", 90, 0},
                                           WrapCase{"Last", 3, 3}),
                         [](const ::testing::TestParamInfo<WrapCase>& info) { return std::string(info.param.name); });

TEST_F(OptionListTest, RepeatCallRepaintsOnlyTheTwoChoices) {
  std::int16_t sel = 0;
  DSP_OPT(kMenu, sel);
  FLUSHSCR();
  scribble(2);
  scribble(3);
  // Moves the highlight from 0 to 1. Only these two choices need new cells, so the scribbles on 2
  // and 3 must survive.
  sel = 1;
  DSP_OPT(kMenu, sel);
  FLUSHSCR();
  EXPECT_EQ(choice_text(0), "MakeList ") << "the former highlight in its normal form";
  EXPECT_EQ(choice_attribute(0), kTrigger);
  EXPECT_EQ(choice_text(1), "PRINT    ");
  EXPECT_EQ(choice_text(2, 8), "########");
  EXPECT_EQ(choice_text(3, 8), "########");
}

TEST_F(OptionListTest, RepaintsEverythingAfterAWindowCameOrWent) {
  std::int16_t sel = 0;
  DSP_OPT(kMenu, sel);
  FLUSHSCR();
  scribble(2);
  // Covers rows 20-21 only, clear of the choices, so the repaint follows from the window's coming
  // and going and not from covered cells.
  CREATE_W(20, 60, 2, 5);  // a help window, say, shown and then deleted
  FLUSHSCR();
  DELETE_W();
  DSP_OPT(kMenu, sel);
  // The six characters of "  eXit" replace six of the eight scribbled ones; the last two stay.
  EXPECT_EQ(choice_text(2), "  eXit## ") << "painted again (over the text's own cells)";
}

TEST_F(OptionListTest, AnotherTableOrAForgottenOneIsPaintedWhole) {
  std::int16_t sel = 0;
  DSP_OPT(kMenu, sel);
  FLUSHSCR();
  scribble(1);
  DSP_OPT(kOther, sel);
  FLUSHSCR();
  // "Two" covers three of the eight scribbled cells, which leaves five.
  EXPECT_EQ(choice_text(1, 8), "Two#####");
  DSP_OPT(kMenu, sel);
  FLUSHSCR();
  scribble(3);
  std::int16_t unused = 5;
  // A null table makes DSP_OPT forget the last one and leaves the index alone. The next call has
  // the same table and highlight as before, yet paints choice 3 again.
  DSP_OPT(nullptr, unused);
  EXPECT_EQ(unused, 5);
  DSP_OPT(kMenu, sel);
  FLUSHSCR();
  EXPECT_EQ(choice_text(3), "about### ");
}

TEST_F(OptionListTest, TableWithoutChoicesPaintsNothing) {
  const OPTREC empty[] = {{3, 5, nullptr}};
  std::int16_t sel = 0;
  EXPECT_EQ(DSP_OPT(empty, sel), -1);
  EXPECT_EQ(DO_OPTIONS(empty, 0, 0), -1);
}

// --- running ------------------------------------------------------------------

struct RunCase {
  const char* name;
  std::int16_t start;
  // Each entry is pushed as one burst, so "\x1bx" arrives as a single key sequence and not as Esc
  // followed by x.
  std::vector<std::string_view> keys;
  std::int16_t result;
  friend void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }
};

class OptionRunTest : public OptionListTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(OptionRunTest, ReturnsTheChoice) {
  for (const std::string_view burst : GetParam().keys) keys->push_bytes(burst);
  // A stale value, so that the 0 expected below must come from DO_OPTIONS.
  ICHAR = 77;
  EXPECT_EQ(DO_OPTIONS(kMenu, GetParam().start, 0), GetParam().result);
  EXPECT_EQ(ICHAR, 0);
  EXPECT_EQ(choice_attribute(GetParam().result), kChosen) << "the choice stands in the chosen highlight";
}

// Traced from index 0, Left wraps to 3 and Tab goes on to 2. The trigger cases have no Enter
// because a trigger takes its choice at once. In the last case "\x1bx" must neither leave with -1
// nor take choice 2.
INSTANTIATE_TEST_SUITE_P(
    Keys, OptionRunTest,
    ::testing::Values(RunCase{"EnterTakesTheStart", 2, {kEnter}, 2},
                      RunCase{"UpOnTheFirstWrapsToTheLast", 0, {kUp, kEnter}, 3},
                      RunCase{"DownOnTheLastWrapsToTheFirst", 3, {kDown, kEnter}, 0},
                      RunCase{"RightAndBlankGoDown", 0, {kRight, " ", kEnter}, 2},
                      RunCase{"LeftAndTabGoUp", 0, {kLeft, kTab, kEnter}, 2},
                      RunCase{"StartIsWrapped", 9, {kEnter}, 0},
                      RunCase{"LowerCaseTriggerAtOnce", 0, {"p"}, 1},
                      RunCase{"TriggerInsideTheText", 0, {"x"}, 2},
                      RunCase{"UpperCaseTrigger", 3, {"M"}, 0},
                      RunCase{"FallbackTriggerInLowerCase", 0, {"a"}, 3},
                      RunCase{"OtherKeysDoNothing", 1, {"z", kPgDn, kHome, "\x1bx", kEnter}, 1}),
    [](const ::testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

TEST_F(OptionListTest, EscReturnsMinusOneWithThreeInIchar) {
  press({kDown, kEsc});
  EXPECT_EQ(DO_OPTIONS(kMenu, 0, 0), -1);
  EXPECT_EQ(ICHAR, 3);
}

TEST_F(OptionListTest, ShowsItsLegendWhileWaiting) {
  std::string legend;
  // Runs while DO_OPTIONS waits for a key, which is when the legend has to be on the screen.
  at_wait = [&] { legend = display->row_text(kMessageRow); };
  press({kEnter});
  DO_OPTIONS(kMenu, 0, 0);
  std::string expected = " F1 Help  Arrows Select  Enter Accept  Esc Exit ";
  // Padded to 71 columns, so that the 9 characters of " SELECT  " end at column 80.
  expected.resize(71, ' ');
  EXPECT_EQ(legend, expected + " SELECT  ");
}

TEST_F(OptionListTest, RepeatRunRepaintsOnlyTheTwoChoices) {
  press({"p"});
  EXPECT_EQ(DO_OPTIONS(kMenu, 0, 0), 1);
  scribble(2);
  scribble(3);
  press({kEnter});
  // This run starts with choice 1 still in the chosen highlight of the run before, so it must
  // restore 1 and highlight 0.
  EXPECT_EQ(DO_OPTIONS(kMenu, 0, 0), 0);
  EXPECT_EQ(choice_text(1), "Print    ");
  // Offset 1, as offset 0 holds the trigger P in its own colour.
  EXPECT_EQ(choice_attribute(1, 1), kPlain);
  EXPECT_EQ(choice_text(0), "MAKELIST ");
  EXPECT_EQ(choice_text(2, 8), "########");
  EXPECT_EQ(choice_text(3, 8), "########");
}

// Global because the viewer is a plain function pointer and can't carry a captured list; the test
// clears it before use.
std::vector<int> help_numbers;
std::int16_t note_help(const char*, std::int16_t n) {
  help_numbers.push_back(n);
  return 1;
}

TEST_F(OptionListTest, F1AndQuestionMarkShowHelp) {
  help_numbers.clear();
  TFN = "shop";
  set_help_viewer(&note_help);
  press({kF1, "?", kDown, kEnter});
  // Help doesn't end the run: after two calls with number 31, Down and Enter still choose 1.
  EXPECT_EQ(DO_OPTIONS(kMenu, 0, 31), 1);
  EXPECT_EQ(help_numbers, (std::vector<int>{31, 31}));
}

}  // namespace
}  // namespace screen::testing

/*
 * Runs the yes/no question YN_W on scripted keys and checks its answer, the key left in ICHAR and
 * the cells on screen. Each test queues its keys before asking, because the question consumes them
 * while it runs. What stands on the row during a wait comes from the watched row or an at_wait
 * callback; the final state is read only after FLUSHSCR.
 */
#include "screen/widgets/yes_no_prompt.h"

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

// The prompt at window row 3, column 20 (screen row 2, column 19).
constexpr int kScreenRow = 2;
constexpr int kScreenCol = 19;

class YesNoTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    program_screen();
    watch_row(kScreenRow);
  }
  // Tab is the sole exit key listed; Enter, Y and N end the question without being listed. The 2
  // is the caller's attribute index and the 9 the help number.
  std::int16_t ask(std::int16_t answer) { return YN_W(3, 20, 2, 9, answer, key_code::tab, 0); }
  std::vector<std::string> answers_at_waits() const {
    std::vector<std::string> shown;
    for (const std::string& row : watched()) shown.push_back(row.substr(kScreenCol, 3));
    return shown;
  }
};

struct AnswerCase {
  const char* name;
  std::int16_t start;
  // In these cases each burst is one key, so `shown` has as many entries as `keys`.
  std::vector<std::string_view> keys;
  std::int16_t result;
  std::int16_t ending_key;
  std::vector<std::string> shown;  // the three cells at each wait
  friend void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }
};

class YesNoAnswerTest : public YesNoTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(YesNoAnswerTest, ReturnsTheAnswerAndLeavesTheKey) {
  const AnswerCase& c = GetParam();
  for (const std::string_view burst : c.keys) keys->push_bytes(burst);
  EXPECT_EQ(ask(c.start), c.result);
  EXPECT_EQ(ICHAR, c.ending_key);
  EXPECT_EQ(answers_at_waits(), c.shown);
  // The last drawing follows the last wait, so `shown` can't hold it: "y" from a start of 0 waits
  // once on "NO " yet must end as "YES".
  FLUSHSCR();
  EXPECT_EQ(screen_text(kScreenRow, kScreenCol, 3), c.result ? "YES" : "NO ") << "shown once more at the end";
}

INSTANTIATE_TEST_SUITE_P(
    Keys, YesNoAnswerTest,
    ::testing::Values(
        AnswerCase{"BlankTogglesEnterReturns", 1, {" ", kEnter}, 0, key_code::enter, {"YES", "NO "}},
        AnswerCase{"BlankTwice", 0, {" ", " ", kEnter}, 0, key_code::enter, {"NO ", "YES", "NO "}},
        AnswerCase{"EnterKeepsTheStart", 7, {kEnter}, 1, key_code::enter, {"YES"}},
        AnswerCase{"LowerYAnswersAtOnce", 0, {"y"}, 1, 'y', {"NO "}},
        AnswerCase{"UpperNAnswersAtOnce", 1, {"N"}, 0, 'N', {"YES"}},
        AnswerCase{"ExitKeyKeepsTheAnswer", 0, {" ", kTab}, 1, key_code::tab, {"NO ", "YES"}},
        AnswerCase{"OtherKeysAreIgnored", 0, {"x", kEsc, kDown, "1", kEnter}, 0, key_code::enter,
                   {"NO ", "NO ", "NO ", "NO ", "NO "}}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

TEST_F(YesNoTest, AnswerStandsInIndexThreeWhileAskedAndAfter) {
  COLOUR[3] = 0x2F;
  // Index 2 is what ask() passes, so an answer drawn in the caller's attribute would read 0x6F
  // here.
  COLOUR[2] = 0x6F;
  std::uint8_t asked = 0;
  at_wait = [&] { asked = display->attribute_at(kScreenRow, kScreenCol); };
  press({kEnter});
  ask(1);
  EXPECT_EQ(asked, 0x2F);
  FLUSHSCR();
  EXPECT_EQ(display->attribute_at(kScreenRow, kScreenCol), 0x2F) << "whatever attr the caller gives";
}

TEST_F(YesNoTest, CursorSitsOnTheAnswerAndItsStateComesBack) {
  CURSOR(0);
  int state = -2;
  // CURSOR returns the state it replaces, and setting 1 again leaves the expected state unchanged.
  at_wait = [&] { state = CURSOR(1); };
  press({kEnter});
  ask(0);
  EXPECT_EQ(state, 1);
  EXPECT_EQ(CURSOR(0), 0);
}

// A HelpViewer is a plain function pointer and can't capture, so the numbers go through a variable
// at namespace scope.
std::vector<int> help_numbers;
std::int16_t note_help(const char*, std::int16_t n) {
  help_numbers.push_back(n);
  return 1;
}

TEST_F(YesNoTest, F1ShowsHelpAndTheQuestionGoesOn) {
  help_numbers.clear();
  TFN = "dishbook";
  set_help_viewer(&note_help);
  // The start is yes, so a result of 0 shows that "n" was still read after F1.
  press({kF1, "n"});
  EXPECT_EQ(ask(1), 0);
  EXPECT_EQ(help_numbers, std::vector<int>{9});
}

}  // namespace
}  // namespace screen::testing

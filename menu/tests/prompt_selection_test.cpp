// One selection call of the main menu: the step flag and the first pass,
// moving with wrap-around, Enter, Esc, F1, and trigger matching in its two
// passes.
#include "menu/prompt_selection.h"

#include <string>
#include <vector>

#include "menu/prompt_table.h"
#include "menu_fixture.h"
#include "screen/widgets/help_request.h"
#include "screen/core/window_stack.h"

namespace menu::testing {
namespace {

// Draws the title screen first, so that prompt_form finds the prompts in their normal form. The
// step flag is a member because GET_PSELECTION writes to it and the tests read it after the call.
class SelectionTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    show_title_screen();
  }
  // With first_pass 0 the call returns before it reads a key, as the first test shows; with the
  // default 1 it reads keys.
  std::int16_t select(std::int16_t current, std::int16_t first_pass = 1) {
    return GET_PSELECTION(current, kMainPrompts.data(), kChoiceCount, step_flag, first_pass);
  }
  std::int16_t step_flag = 1;
};

TEST_F(SelectionTest, TheFirstCallShowsTheMenuAndReturnsWithoutReadingAKey) {
  EXPECT_EQ(select(kRecipes, 0), kRecipes);
  EXPECT_EQ(step_flag, 1);
  EXPECT_EQ(prompt_form(kRecipes), "highlighted");
  EXPECT_EQ(prompt_form(kFormfeed), "normal");
  EXPECT_EQ(prompt_form(kGroceryList), "normal");
  FLUSHSCR();
  EXPECT_EQ(screen_text(23, 1, 12), "F1 Help  Arr") << "the key legend";
}

// While the step flag is set, each call reads one key and returns where it
// leads; only a move highlights the new place.
struct StepCase {
  const char* name;
  std::int16_t from;
  std::string_view key;
  std::int16_t to;
  // False after a trigger key: the move is returned but not painted, and `from` has lost its
  // highlight, so neither of the two prompts is highlighted.
  bool highlighted;  // whether the call leaves `to` highlighted
};

class StepTest : public SelectionTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(StepTest, OneKeyPerCall) {
  const StepCase& c = GetParam();
  press({c.key});
  EXPECT_EQ(select(c.from), c.to);
  EXPECT_EQ(step_flag, 1) << "only Enter clears the step flag";
  EXPECT_EQ(keys->remaining(), 0u);
  EXPECT_EQ(prompt_form(c.to), c.highlighted ? "highlighted" : "normal");
  // When the key leads nowhere, `from` and `to` are the same prompt and the check above has
  // covered it.
  if (c.to != c.from) {
    EXPECT_EQ(prompt_form(c.from), "normal");
  }
}

// A key that matches nothing returns `from` and leaves it highlighted, while a trigger returns
// another prompt and leaves that one normal. The cases on the first and last prompt cover the
// wrap-around.
INSTANTIATE_TEST_SUITE_P(
    Keys, StepTest,
    ::testing::Values(StepCase{"UpOnTheFirstWrapsToFormfeed", kRecipes, kUp, kFormfeed, true},
                      StepCase{"DownOnTheLastWrapsToRecipes", kFormfeed, kDown, kRecipes, true},
                      StepCase{"TabGoesUp", kRecipes, kTab, kFormfeed, true},
                      StepCase{"LeftGoesUp", kReports, kLeft, kPrint, true},
                      StepCase{"RightGoesDown", kReports, kRight, kEditor, true},
                      StepCase{"BlankGoesDown", kExit, " ", kFormfeed, true},
                      StepCase{"POnlyMovesToPrint", kRecipes, "p", kPrint, false},
                      StepCase{"LowerXIsExit", kRecipes, "x", kExit, false},
                      StepCase{"UpperXIsExit", kRecipes, "X", kExit, false},
                      StepCase{"TIsReportsByItsOnlyCapital", kRecipes, "t", kReports, false},
                      StepCase{"EIsEditorFoundInTheFirstPass", kRecipes, "e", kEditor, false},
                      StepCase{"ALetterWithoutPromptStays", kReports, "z", kReports, true},
                      StepCase{"ADigitWithoutPromptStays", kReports, "7", kReports, true},
                      StepCase{"AnotherKeyStays", kDosEscape, kF5, kDosEscape, true}),
    [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

TEST_F(SelectionTest, EnterClearsTheStepFlagAndKeepsTheHighlight) {
  press({kEnter});
  EXPECT_EQ(select(kPrint), kPrint);
  EXPECT_EQ(step_flag, 0);
  EXPECT_EQ(prompt_form(kPrint), "highlighted");
}

// The -1 is no index into the prompt table, so a caller has to test for it before using the result
// as a choice.
TEST_F(SelectionTest, EscGivesMinusOne) {
  press({kEsc});
  EXPECT_EQ(select(kEditor), -1);
  EXPECT_EQ(prompt_form(kEditor), "normal");
}

TEST_F(SelectionTest, WithoutTheStepFlagTheCallReadsKeysUntilEnter) {
  step_flag = 0;
  // From Editor the keys lead to DOS escape, Exit, back to DOS escape and to Exit again, where
  // Enter accepts. The prompts passed on the way must be back in normal form.
  press({kDown, kDown, kUp, kDown, kEnter});
  EXPECT_EQ(select(kEditor), kExit);
  EXPECT_EQ(keys->remaining(), 0u);
  EXPECT_EQ(prompt_form(kExit), "highlighted");
  EXPECT_EQ(prompt_form(kEditor), "normal");
  EXPECT_EQ(prompt_form(kDosEscape), "normal");
}

TEST_F(SelectionTest, WithoutTheStepFlagATriggerReturnsAtOnce) {
  step_flag = 0;
  // Up only moves and the call reads on; the f then ends it without waiting for Enter, so one key
  // stays in the script.
  press({kUp, "f", kEnter});
  EXPECT_EQ(select(kPrint), kFormfeed);
  EXPECT_EQ(keys->remaining(), 1u) << "the Enter is left unread";
}

// At namespace scope because the help viewer is set as a plain function pointer, which cannot
// carry a captured vector. It outlives a single test, so the test clears it first.
std::vector<std::int16_t> help_requests;
std::int16_t note_help_request(const char*, std::int16_t n) {
  help_requests.push_back(n);
  return 1;
}

TEST_F(SelectionTest, F1AsksForHelpNumberOne) {
  TFN = "pantrix";
  screen::set_help_viewer(&note_help_request);
  help_requests.clear();
  press({kF1});
  EXPECT_EQ(select(kReports), kReports);
  EXPECT_EQ(help_requests, std::vector<std::int16_t>{1});
  EXPECT_EQ(prompt_form(kReports), "highlighted");
}

TEST(MatchTest, TriggersOfTheMainMenu) {
  const std::vector<std::pair<char, std::int16_t>> cases = {
      {'r', kRecipes}, {'R', kRecipes}, {'g', kGroceryList}, {'p', kPrint},   {'P', kPrint},
      {'t', kReports}, {'T', kReports}, {'e', kEditor},      {'E', kEditor},  {'d', kDosEscape},
      {'x', kExit},    {'X', kExit},    {'f', kFormfeed},    {'a', -1},       {'s', -1},
      {'z', -1},       {'0', -1},       {'1', -1},
  };
  for (const auto& [key, expected] : cases) {
    EXPECT_EQ(MATCH_CH(kMainPrompts.data(), key), expected) << "key " << key;
  }
}

TEST(MatchTest, EveryCapitalCountsInTheFirstPassBeforeAnyFirstCharacter) {
  // MATCH_CH is given no count, so the table ends with an entry of row -1 and null text.
  const PROMPT prompts[] = {
      {1, 1, 1, "edit", 1}, {1, 2, 1, "open with Editor", 1}, {1, 3, 1, "run 2 Jobs", 1}, {-1, 0, 0, nullptr, 0}};
  EXPECT_EQ(MATCH_CH(prompts, 'e'), 1) << "the capital E in the middle of a text wins";
  // The J and the 2 stand in one text and both match, while trigger_position gives only the first
  // of them, the 2 at position 4.
  EXPECT_EQ(MATCH_CH(prompts, 'j'), 2);
  EXPECT_EQ(MATCH_CH(prompts, '2'), 2);
  EXPECT_EQ(MATCH_CH(prompts, 'o'), 1) << "second pass: first character, lower case";
  EXPECT_EQ(MATCH_CH(prompts, 'R'), 2) << "second pass: first character against the lower-case key";
  EXPECT_EQ(MATCH_CH(prompts, 'w'), -1) << "later lower-case letters are no triggers";
}

// Positions count from 0: in "run 2 Jobs" the digit at 4 comes before the J at 6, and "plain" has
// neither, which gives 0.
TEST(MatchTest, TriggerPositionIsTheFirstCapitalOrDigitElseTheFirstCharacter) {
  EXPECT_EQ(trigger_position("reporTs - display"), 5u);
  EXPECT_EQ(trigger_position("eXit"), 1u);
  EXPECT_EQ(trigger_position("run 2 Jobs"), 4u);
  EXPECT_EQ(trigger_position("plain"), 0u);
}

}  // namespace
}  // namespace menu::testing

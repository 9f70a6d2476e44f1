// The help pair the build makes from help/recipes.txt: compact and sound,
// with a real text for every help number the program asks for, shown on F1
// over the screen.
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "help/store/help_pair_check.h"
#include "help/store/help_store.h"
#include "help/viewer/help_viewer.h"
#include "platform/testing/test_files.h"
#include "recipes/editor/help_numbers.h"

namespace recipes::testing {
namespace {

using platform::testing::read_file;
using platform::testing::write_file;

class ShippedHelpTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    for (const char* name : {"recipes.hlp", "recipes.ndx"}) {
      write_file(scratch / name, read_file(std::string(SUITE_HELP_DIR) + "/" + name));
    }
  }
  // The text of help number n as the store reads it, without its form feed.
  static std::string stored_text(std::int16_t n) {
    if (OPENHELP("recipes", n) != 1) return "(no pair)";
    std::string text = "(no text)";
    if (READ_INDEX(n) == 1 && READ_HELP(H_NDX) == 1) text.assign(H_BUFFER, static_cast<std::size_t>(H_NDX.size - 1));
    EAT_GARBAGE("recipes");
    return text;
  }
};

TEST_F(ShippedHelpTest, ThePairIsCompactAndSound) {
  EXPECT_EQ(help::check_compact_pair(read_file(scratch / "recipes.hlp"), read_file(scratch / "recipes.ndx")),
            std::vector<std::string>{});
}

TEST_F(ShippedHelpTest, EveryHelpNumberInUseHasARealText) {
  // 2 and 3: the key and match popups; 14: the help viewer's editor
  // selection; 25: the top menu; 27-32: the search keys; 45-81: the form's
  // fields; 82-88: the file popups, the report, the questions, Review.
  std::vector<std::int16_t> numbers = {2, 3, 14, kTopMenuHelp};
  for (std::int16_t n = 27; n <= 32; ++n) numbers.push_back(n);
  for (std::int16_t n = kFirstFormFieldHelp; n <= kReviewHelp; ++n) numbers.push_back(n);
  for (const std::int16_t n : numbers) {
    const std::string text = stored_text(n);
    EXPECT_TRUE(text.starts_with(" ") && text.find("\r\n\r\n") != std::string::npos) << n << ": " << text;
    EXPECT_GT(text.size(), 150u) << n << ": " << text;
  }
  EXPECT_NE(stored_text(kFirstFormFieldHelp + 18 + 12).find("INSTRUCTION LINE 12"), std::string::npos);
}

TEST_F(ShippedHelpTest, F1InAFieldOfTheFormShowsItsTextOverTheForm) {
  std::string shown;
  at_each_wait([&](int) {
    const std::string screen = whole_screen();
    if (screen.find("INSTRUCTION LINE 12") != std::string::npos) shown = screen;
  });
  press({"a", kPgDn, kEnter, kEnter, kF1, kEsc, kEsc, "x"});  // line 10, 11, then F1 on 12
  EXPECT_EQ(run_until_chain(), scratch / "bin/pantrix");
  EXPECT_NE(shown.find("PANTRIX -  Keeping The Recipe Box"), std::string::npos) << "over the form";
}

}  // namespace
}  // namespace recipes::testing

// The help pair the build makes from help/shop.txt: compact and sound, with
// a real text for every help number the program asks for, shown on F1.
#include <string>
#include <vector>

#include "help/store/help_pair_check.h"
#include "help/store/help_store.h"
#include "help/viewer/help_viewer.h"
#include "shop/shop_program.h"
#include "shop_fixture.h"

namespace shop::testing {
namespace {

using platform::testing::read_file;
using platform::testing::write_file;

class ShippedHelpTest : public ShopTest {
 protected:
  void SetUp() override {
    ShopTest::SetUp();
    for (const char* name : {"shop.hlp", "shop.ndx"}) {
      write_file(scratch / name, read_file(std::string(SUITE_HELP_DIR) + "/" + name));
    }
  }
  // The text of help number n as the store reads it, without its form feed.
  static std::string stored_text(std::int16_t n) {
    if (OPENHELP("shop", n) != 1) return "(no pair)";
    std::string text = "(no text)";
    if (READ_INDEX(n) == 1 && READ_HELP(H_NDX) == 1) text.assign(H_BUFFER, static_cast<std::size_t>(H_NDX.size - 1));
    EAT_GARBAGE("shop");
    return text;
  }
};

TEST_F(ShippedHelpTest, ThePairIsCompactAndSound) {
  EXPECT_EQ(help::check_compact_pair(read_file(scratch / "shop.hlp"), read_file(scratch / "shop.ndx")),
            std::vector<std::string>{});
}

TEST_F(ShippedHelpTest, EveryHelpNumberInUseHasARealText) {
  // 2 and 3: the key and match popups; 5: the ingredient number; 14: the
  // help viewer's editor selection; 25: the top menu; 27-29: the key
  // fields; 30-44: the ingredient lines.
  std::vector<std::int16_t> numbers = {2, 3, 5, 14, 25, 27, 28, 29};
  for (std::int16_t n = 30; n <= 44; ++n) numbers.push_back(n);
  for (const std::int16_t n : numbers) {
    const std::string text = stored_text(n);
    EXPECT_TRUE(text.starts_with(" ") && text.find("\r\n\r\n") != std::string::npos) << n << ": " << text;
    EXPECT_GT(text.size(), 150u) << n << ": " << text;
  }
  EXPECT_NE(stored_text(44).find("INGREDIENT LINE 15"), std::string::npos);
}

TEST_F(ShippedHelpTest, F1OnTheTopMenuShowsItsTextOverTheScreen) {
  std::string shown;
  at_each_wait([&](int wait) {
    if (wait != 2) return;
    for (int row = 0; row < 24; ++row) shown += screen_text(row) + "\n";
  });
  press({kF1, kEsc, kEsc, "\r", "x\r"});
  try {
    const char* argv[] = {"shop"};
    SHOP_MAIN(1, argv);
  } catch (const platform::ProgramReplaced&) {
  }
  EXPECT_NE(shown.find("MAKING A SHOPPING LIST"), std::string::npos) << shown;
  EXPECT_NE(shown.find("PANTRIX -  Making A Shopping List"), std::string::npos) << "over the screen";
}

}  // namespace
}  // namespace shop::testing

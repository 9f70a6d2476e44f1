// F1 in the grocery-list program shows the shipped help text of the place
// it is pressed in, over the screen (the shipped pairs themselves are held
// to their sources by help/tests/shipped_pairs_test.cpp).
#include <string>
#include <vector>

#include "help/store/help_store.h"
#include "help/viewer/help_viewer.h"
#include "shop_fixture.h"

namespace shop::testing {
namespace {

using platform::testing::read_file;
using platform::testing::write_file;

class HelpOnF1Test : public ShopTest {
 protected:
  void SetUp() override {
    ShopTest::SetUp();
    for (const char* name : {"shop.hlp", "shop.ndx"}) {
      write_file(scratch / name, read_file(std::string(SUITE_HELP_DIR) + "/" + name));
    }
  }
};

TEST_F(HelpOnF1Test, F1OnTheTopMenuShowsItsTextOverTheScreen) {
  std::string shown;
  at_each_wait([&](int wait) {
    if (wait != 2) return;
    for (int row = 0; row < 24; ++row) shown += screen_text(row) + "\n";
  });
  press({kF1, kEsc, kEsc, "\r", "x\r"});
  EXPECT_EQ(chain_of(), scratch / "bin/pantrix");
  EXPECT_NE(shown.find("MAKING A SHOPPING LIST"), std::string::npos) << shown;
  EXPECT_NE(shown.find("PANTRIX -  Making A Shopping List"), std::string::npos) << "over the screen";
}

}  // namespace
}  // namespace shop::testing

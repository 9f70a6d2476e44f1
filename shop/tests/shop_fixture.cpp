/*
 * Runs the grocery-list program against fakes: the set-up puts the fixture's printer and clock in
 * place, and a test then either opens the screen itself or lets SHOP_MAIN run on scripted keys
 * until it chains or returns.
 */
#include "shop_fixture.h"

#include <algorithm>
#include <cstring>

#include "data/recipe_screen/recipe_frame.h"
#include "platform/core/clock.h"
#include "platform/core/services.h"
#include "platform/testing/fake_processes.h"
#include "runtime/services/printer_device.h"
#include "screen/core/window_stack.h"
#include "shop/grocery_list_file.h"
#include "shop/shop_program.h"
#include "shop/shop_screen.h"
#include "shop/shopping_run.h"

namespace shop::testing {
void ShopTest::SetUp() {
  ProgramTest::SetUp();
  platform::services().printer = &printer;
  platform::services().clock = &clock;
}

void ShopTest::open_shop_screen() {
  // A failed ASSERT returns from this helper only, so the calling test still goes on.
  ASSERT_TRUE(create_list(kDefaultListName).ok());
  LIST_START();
  CREATE_W(1, 1, recipe_screen::kMainRows, recipe_screen::kMainColumns);
  recipe_screen::use_recipe_palette();
  draw_shop_frame();
  run().table = RECIPE_OPEN(data::kOpenOrCreate);
  ASSERT_GE(run().table, 0);
  FLUSHSCR();
}

std::string ShopTest::finished_list() {
  close_list();
  return platform::testing::read_file(scratch / kDefaultListName);
}

std::string ShopTest::chain_of(std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), "shop");
  try {
    const int status = SHOP_MAIN(static_cast<int>(arguments.size()), arguments.data());
    // Reached only when SHOP_MAIN returns; a chain leaves the try block by the exception caught
    // below.
    return "exit status " + std::to_string(status);
  } catch (const platform::ProgramReplaced& replaced) {
    return replaced.path;
  }
}

// Window positions count from 1 and screen positions from 0: window (1, 1) is cell (0, 0).
std::string ShopTest::window_text(int row, int col, int count) const { return screen_text(row - 1, col - 1, count); }

std::uint8_t ShopTest::window_attribute(int row, int col) const { return display->attribute_at(row - 1, col - 1); }

}  // namespace shop::testing

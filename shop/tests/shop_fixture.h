// The grocery-list program on a headless screen: a scratch directory as the
// current one, a key script (terminal bytes, also read by the console's line
// input), fake processes, a fake printer, a fixed clock, and the messages of
// the message line noted at every wait for a key.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/table/recipe_table.h"
#include "data/testing/recipe_record.h"
#include "platform/core/clock.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/fake_printer.h"
#include "platform/testing/test_files.h"
#include "platform/testing/xterm_keys.h"
#include "data/testing/program_fixture.h"
#include "shop/shop_reset.h"

namespace shop::testing {

using namespace platform::testing::xterm_keys;
using runtime::testing::ScopedVariable;
using data::testing::put_text;

using data::testing::recipe;
using data::testing::with_preptime;

// The friday the fixture's clock shows: 17:05:09 on June 14th, 1991.
inline constexpr platform::LocalTime kListTime{1991, 6, 14, 5, 17, 5, 9, 0};

class ShopTest : public data::testing::ProgramTest {
 protected:
  void SetUp() override;
  screen::FreshScreen reset_layers(const platform::HeadlessSetup& setup) override { return reset_shop(setup); }


  // The screen as the program has it while a recipe is searched: the main
  // window with the frame, the recipe table open (made empty when missing)
  // as the run's table, and the list file "grocery.lst" created with its
  // header.
  void open_shop_screen();

  // Closes the list and gives its bytes.
  std::string finished_list();

  // The whole program (SHOP_MAIN) with these arguments until it chains:
  // the program it chains to, or "exit status N" when it ends instead.
  std::string chain_of(std::vector<const char*> arguments = {});

  // The text of window (row, col) of the main window, as the screen shows it.
  std::string window_text(int row, int col, int count) const;
  std::uint8_t window_attribute(int row, int col) const;

  platform::FakePrinter printer;
  platform::FakeClock clock{kListTime};
};

}  // namespace shop::testing

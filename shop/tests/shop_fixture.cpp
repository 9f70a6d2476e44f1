#include "shop_fixture.h"

#include <algorithm>
#include <cstring>

#include "data/recipe_frame.h"
#include "runtime/clock_device.h"
#include "runtime/printer_device.h"
#include "screen/window_stack.h"
#include "shop/grocery_list_file.h"
#include "shop/shop_screen.h"
#include "shop/shopping_run.h"

namespace shop::testing {
namespace {

constexpr std::string_view kContinue = "CR to Continue ";
constexpr int kMessageRow = 23;

void put(char* to, std::size_t width, std::string_view text) {
  std::memset(to, 0, width);
  std::memcpy(to, text.data(), std::min(width, text.size()));
}

}  // namespace

RECIPE_REC recipe(std::int16_t number, std::string_view name, std::string_view catagory,
                  std::initializer_list<std::string_view> items, std::int16_t preptime) {
  RECIPE_REC r{};
  r.NUMBER = number;
  put(r.NAME, sizeof r.NAME, name);
  put(r.CATAGORY, sizeof r.CATAGORY, catagory);
  std::size_t line = 0;
  for (const std::string_view item : items) put(r.ITEM[line++], sizeof r.ITEM[0], item);
  r.PREPTIME = preptime;
  return r;
}

void ShopTest::SetUp() {
  ServicesTest::SetUp();
  runtime::use_printer(&printer);
  runtime::use_clock(&clock);
  in_scratch_.emplace(scratch.path());
  platform::testing::make_directory(scratch / "bin");
  platform::testing::write_script(scratch / "bin/pantrix", "exit 0\n");
  path_.emplace("PATH", scratch / "bin");
  keys->set_before_wait([this] {
    note_message();
    if (look_) look_(++waits_);
  });
}

void ShopTest::TearDown() {
  EXPECT_EQ(keys->remaining(), 0u) << "every scripted key was read";
  ServicesTest::TearDown();
  path_.reset();
  in_scratch_.reset();
}

void ShopTest::press(std::initializer_list<std::string_view> bursts) {
  for (const std::string_view burst : bursts) keys->push_bytes(burst);
}

void ShopTest::at_each_wait(std::function<void(int wait)> look) { look_ = std::move(look); }

void ShopTest::note_message() {
  const std::string line = display->row_text(kMessageRow);
  const bool showing = line.ends_with(kContinue);
  if (showing && !message_showing_) {
    std::string text = line.substr(1, 64);
    text.erase(text.find_last_not_of(' ') + 1);
    messages.push_back(text);
  }
  message_showing_ = showing;
}

void ShopTest::make_recipes(const std::vector<RECIPE_REC>& recipes) {
  const std::int16_t table = RECIPE_OPEN(data::kOpenOrCreate);
  ASSERT_GE(table, 0);
  for (const RECIPE_REC& r : recipes) ASSERT_EQ(TBL_ADDREC(table, &r), 0);
  ASSERT_EQ(TBL_CLOSE(table), 0);
}

void ShopTest::open_shop_screen() {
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

std::string ShopTest::window_text(int row, int col, int count) const { return screen_text(row - 1, col - 1, count); }

std::uint8_t ShopTest::window_attribute(int row, int col) const { return display->attribute_at(row - 1, col - 1); }

}  // namespace shop::testing

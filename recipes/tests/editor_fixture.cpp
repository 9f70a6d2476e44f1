#include "editor_fixture.h"

#include <algorithm>
#include <cstring>

#include "platform/fake_processes.h"
#include "recipes/editor_program.h"
#include "runtime/fixed_field.h"

namespace recipes::testing {
namespace {

constexpr std::string_view kContinue = "CR to Continue ";
constexpr int kMessageRow = 23;

void put(char* to, std::size_t width, std::string_view text) {
  std::memset(to, 0, width);
  std::memcpy(to, text.data(), std::min(width, text.size()));
}

}  // namespace

RECIPE_REC recipe(std::int16_t number, std::string_view name, std::string_view catagory,
                  std::initializer_list<std::string_view> items, std::initializer_list<std::string_view> hows) {
  RECIPE_REC r{};
  r.NUMBER = number;
  put(r.NAME, sizeof r.NAME, name);
  put(r.CATAGORY, sizeof r.CATAGORY, catagory);
  std::size_t line = 0;
  for (const std::string_view item : items) put(r.ITEM[line++], sizeof r.ITEM[0], item);
  line = 0;
  for (const std::string_view how : hows) put(r.HOW[line++], sizeof r.HOW[0], how);
  return r;
}

std::string text(const char* field, std::size_t width) {
  return std::string(field, static_cast<std::size_t>(FSTRLEN(field, static_cast<std::int16_t>(width))));
}

std::string fixture(std::string_view name) { return std::string(RECIPES_TEST_SOURCE_DIR) + "/fixtures/" + std::string(name); }

void EditorTest::SetUp() {
  ServicesTest::SetUp();
  in_scratch_.emplace(scratch.path());
  platform::testing::make_directory(scratch / "bin");
  platform::testing::write_script(scratch / "bin/pantrix", "exit 0\n");
  path_.emplace("PATH", scratch / "bin");
  keys->set_before_wait([this] {
    note_message();
    if (look_) look_(++waits_);
  });
}

void EditorTest::TearDown() {
  EXPECT_EQ(keys->remaining(), 0u) << "every scripted key was read";
  ServicesTest::TearDown();
  path_.reset();
  in_scratch_.reset();
}

void EditorTest::press(std::initializer_list<std::string_view> bursts) {
  for (const std::string_view burst : bursts) keys->push_bytes(burst);
}

void EditorTest::at_each_wait(std::function<void(int wait)> look) { look_ = std::move(look); }

void EditorTest::note_message() {
  const std::string line = display->row_text(kMessageRow);
  const bool showing = line.ends_with(kContinue);
  if (showing && !message_showing_) {
    std::string shown = line.substr(1, 64);
    shown.erase(shown.find_last_not_of(' ') + 1);
    messages.push_back(shown);
  }
  message_showing_ = showing;
}

void EditorTest::make_recipes(const std::vector<RECIPE_REC>& recipes) {
  const std::int16_t table = RECIPE_OPEN(data::kOpenOrCreate);
  ASSERT_GE(table, 0);
  for (const RECIPE_REC& r : recipes) ASSERT_EQ(TBL_ADDREC(table, &r), 0);
  ASSERT_EQ(TBL_CLOSE(table), 0);
}

std::vector<RECIPE_REC> EditorTest::stored_recipes() {
  std::vector<RECIPE_REC> found;
  const std::int16_t table = RECIPE_OPEN(data::kMustExist);
  if (table < 0) return found;
  TBL_SELINX(table, 1);
  RECIPE_REC r{};
  for (std::int16_t result = TBL_RESET(table, &r); result == 0; result = TBL_NEXT(table, &r)) found.push_back(r);
  TBL_ULCKREC(table);
  TBL_CLOSE(table);
  return found;
}

std::string EditorTest::run_until_chain() {
  try {
    RECIPES_MAIN();
  } catch (const platform::ProgramReplaced& replaced) {
    return replaced.path;
  }
}

std::string EditorTest::whole_screen() const {
  std::string all;
  for (int row = 0; row < 24; ++row) all += screen_text(row) + "\n";
  return all;
}

}  // namespace recipes::testing

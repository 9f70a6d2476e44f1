// A program of the suite on a headless screen: a scratch directory as the
// current one, whose "bin" is PATH and holds a "pantrix" to chain to, a key
// script (terminal bytes), and the messages of the message line noted at
// every wait for a key. Each program's fixture adds its own layers' reset.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/table/recipe_table.h"
#include "platform/testing/test_files.h"
#include "runtime/testing/services_fixture.h"

namespace data::testing {

using runtime::testing::ScopedVariable;

// Fills a fixed field with `text`, cut at its width and padded with zeros.
void put_text(char* to, std::size_t width, std::string_view text);

class ProgramTest : public runtime::testing::ServicesTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Queues keys, each burst the bytes of one or more keys.
  void press(std::initializer_list<std::string_view> bursts);
  // Runs `look` at each wait for a key, with the number of the wait (from 1).
  void at_each_wait(std::function<void(int wait)> look);

  // RECIPES.DBF with its six indexes in the scratch directory, holding these.
  static void make_recipes(const std::vector<RECIPE_REC>& recipes);

  platform::testing::ScratchDirectory scratch;
  std::vector<std::string> messages;  // shown on the message line, in order

 private:
  void note_message();
  std::function<void(int)> look_;
  int waits_ = 0;
  bool message_showing_ = false;
  std::optional<platform::testing::InDirectory> in_scratch_;
  std::optional<ScopedVariable> path_;
  ScopedVariable ed_{"ED", std::nullopt};
  ScopedVariable no_color_{"NO_COLOR", std::nullopt};
};

}  // namespace data::testing

// The recipe editor on a headless screen: a scratch directory as the
// current one, a key script (terminal bytes), fake processes, and the
// messages of the message line noted at every wait for a key; recipes made
// and read back through the table access layer.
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
#include "platform/testing/test_files.h"
#include "platform/testing/xterm_keys.h"
#include "recipes/editor/editor_reset.h"
#include "data/testing/program_fixture.h"

namespace recipes::testing {

using namespace platform::testing::xterm_keys;
using runtime::testing::ScopedVariable;
using data::testing::put_text;

using data::testing::recipe;
// A fixed field's text without its padding.
std::string text(const char* field, std::size_t width);
template <std::size_t N>
std::string text(const char (&field)[N]) {
  return text(field, N);
}

// The file of the test's fixtures named `name`.
std::string fixture(std::string_view name);

// The command line ("recipes --import ...") run with these arguments and
// these answers on its input: its exit status and what each stream got.
struct CommandRun {
  int status;
  std::string out;
  std::string errors;
};
CommandRun command(std::vector<const char*> arguments, const std::string& answers = "");

class EditorTest : public data::testing::ProgramTest {
 protected:
  screen::FreshScreen reset_layers(const platform::HeadlessSetup& setup) override { return reset_editor(setup); }

  // Every recipe of RECIPES.DBF in the order of their numbers.
  static std::vector<RECIPE_REC> stored_recipes();

  // The program on its screen until it chains; the program it chained to.
  std::string run_until_chain();

  // The screen's text of window (row, col), count characters.
  std::string window_text(int row, int col, int count) const { return screen_text(row - 1, col - 1, count); }
  // The whole screen, one line a row.
  std::string whole_screen() const;
};

}  // namespace recipes::testing

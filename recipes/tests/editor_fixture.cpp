/*
 * Runs the program inside the test process, the command line on string streams and the editor on
 * its fake screen, and reads the stored recipes back through the table functions.
 */
#include "editor_fixture.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include "platform/testing/fake_processes.h"
#include "recipes/command_line.h"
#include "recipes/editor/editor_program.h"
#include "runtime/core/fixed_field.h"

namespace recipes::testing {
std::string text(const char* field, std::size_t width) {
  return std::string(field, static_cast<std::size_t>(FSTRLEN(field, static_cast<std::int16_t>(width))));
}

std::string fixture(std::string_view name) { return std::string(RECIPES_TEST_SOURCE_DIR) + "/fixtures/" + std::string(name); }

CommandRun command(std::vector<const char*> arguments, const std::string& answers) {
  // The program's name stands first, as in any argv.
  arguments.insert(arguments.begin(), "recipes");
  std::istringstream in(answers);
  std::ostringstream out, errors;
  const int status = run_command_line(static_cast<int>(arguments.size()), arguments.data(), in, out, errors);
  return {status, out.str(), errors.str()};
}

std::vector<RECIPE_REC> EditorTest::stored_recipes() {
  std::vector<RECIPE_REC> found;
  const std::int16_t table = RECIPE_OPEN(data::kMustExist);
  if (table < 0) return found;
  // Index 1 must be chosen before TBL_RESET, for it sets the order of the walk. A table that does
  // not open gave an empty list above, just as an empty one does.
  TBL_SELINX(table, 1);
  RECIPE_REC r{};
  for (std::int16_t result = TBL_RESET(table, &r); result == 0; result = TBL_NEXT(table, &r)) found.push_back(r);
  TBL_ULCKREC(table);
  TBL_CLOSE(table);
  return found;
}

std::string EditorTest::run_until_chain() {
  try {
    // Chaining arrives here as an exception; others pass through to the test.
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

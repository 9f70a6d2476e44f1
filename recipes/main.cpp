// recipes: the recipe editor of the recipe suite, and its import and
// export of MealMaster files from a shell.
#include "platform/core/file_size_signal.h"
#include "recipes/command_line.h"
#include "recipes/editor/editor_program.h"
#include "screen/core/terminal_session.h"

int main(int argc, char** argv) {
  platform::ignore_file_size_signal();
  if (recipes::wants_command_line(argc, argv)) return recipes::run_command_line(argc, argv);
  screen::start_on_terminal();
  RECIPES_MAIN();
}

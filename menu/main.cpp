// pantrix: the main menu of the recipe suite.
#include "menu/main_menu.h"
#include "platform/core/file_size_signal.h"
#include "platform/core/program_arguments.h"
#include "screen/core/terminal_session.h"

namespace {

constexpr const char* kUsage =
    "Usage: pantrix [--help | --version]\n"
    "The recipe suite's main menu on an 80x25 text screen: recipes, grocery\n"
    "lists, reports, printing the grocery list, a text editor and a command\n"
    "shell. It works in the current directory (RECIPES.DBF, grocery.lst and the\n"
    "help files) and starts the suite's other programs from the directory VORNEX\n"
    "names, or else the current directory, PATH and its own directory.\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the suite's version and exit\n"
    "\n"
    "Settings come from the environment: VORNEX, ED, VISUAL, EDITOR, COMSPEC,\n"
    "PRN, SUITE_DRIVE_A to SUITE_DRIVE_Z, NO_COLOR. See pantrix(1).\n";

}  // namespace

int main(int argc, char** argv) {
  // With this signal ignored, a write past the process's file size limit fails with an error the
  // caller can handle instead of ending the program.
  platform::ignore_file_size_signal();
  const platform::ReadArguments arguments = platform::read_arguments(argc, argv, {"pantrix", kUsage});
  // A status is present when the arguments alone settle the run. Returning here, ahead of
  // start_on_terminal, leaves the terminal untouched.
  if (arguments.exit_status) return *arguments.exit_status;
  screen::start_on_terminal();
  // MAIN is declared [[noreturn]]: Esc and eXit both end the process inside EXECUTE_PROG, so no
  // exit status is returned from here.
  MAIN();
}

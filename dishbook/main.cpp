// dishbook: the recipe report of the recipe suite.
#include "dishbook/report_program.h"
#include "platform/core/file_size_signal.h"
#include "platform/core/program_arguments.h"
#include "screen/core/terminal_session.h"

namespace {

constexpr const char* kUsage =
    "Usage: dishbook [--help | --version]\n"
    "The recipe suite's report: recipes of RECIPES.DBF in the current directory,\n"
    "in the order of a key and within a range of its values, one recipe to a\n"
    "page of 66 lines, to the screen, the printer (PRN) or a file. The menu\n"
    "pantrix starts it, and it goes back to pantrix at the end.\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the suite's version and exit\n"
    "\n"
    "See dishbook(1).\n";

}  // namespace

int main(int argc, char** argv) {
  // Comes first so that it holds for every file written later.
  platform::ignore_file_size_signal();
  const platform::ReadArguments arguments = platform::read_arguments(argc, argv, {"dishbook", kUsage});
  // A status is set when the arguments already settle the run, as a request for help does; leaving
  // here keeps the terminal from being switched to the program's screen.
  if (arguments.exit_status) return *arguments.exit_status;
  screen::start_on_terminal();
  // If MAIN returns, main ends without a return statement, which in C++ means exit status 0.
  MAIN();
}

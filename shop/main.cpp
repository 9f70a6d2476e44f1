// shop: the grocery list of the recipe suite.
#include <string>

#include "platform/core/file_size_signal.h"
#include "platform/core/program_arguments.h"
#include "screen/core/terminal_session.h"
#include "shop/shop_program.h"

namespace {

constexpr const char* kUsage =
    "Usage: shop [LISTFILE]\n"
    "       shop --help | --version\n"
    "The recipe suite's grocery list: find recipes of RECIPES.DBF in the current\n"
    "directory by number, name, category or ingredient and put their ingredient\n"
    "lines and notes of your own on a list, written to LISTFILE (grocery.lst when\n"
    "none is given; a name beginning with a capital X ends at once). The menu\n"
    "pantrix starts it, and it goes back to pantrix at the end.\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the suite's version and exit\n"
    "  --         the next word is the list's name even if it begins with -\n"
    "\n"
    "See shop(1).\n";

}  // namespace

int main(int argc, char** argv) {
  platform::ignore_file_size_signal();
  const platform::ReadArguments arguments = platform::read_arguments(argc, argv, {"shop", kUsage, 1});
  // Leaves before the terminal session starts when the arguments alone settle the outcome, as
  // their exit status then shows.
  if (arguments.exit_status) return *arguments.exit_status;
  screen::start_on_terminal();
  // A count of 1 makes SHOP_MAIN use the default list name, whatever else argv still holds.
  if (arguments.operands.empty()) return SHOP_MAIN(1, argv);
  // The name pointer borrows from arguments, which lives until main returns. An empty operand
  // still arrives with a count of 2, but start_list then falls back to the default name.
  const char* const list_argv[] = {argv[0], arguments.operands[0].c_str(), nullptr};
  return SHOP_MAIN(2, list_argv);
}

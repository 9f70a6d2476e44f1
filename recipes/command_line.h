// The recipe editor without its screen, from a shell:
//   recipes --import [--cut | --skip] [--duplicates] FILE...   MealMaster files into the table
//   recipes --export FILE                       the table into a MealMaster file
//   recipes --find WORD...                      the recipes holding the words (find_command.h)
//   recipes --help | --version
// All work on the recipe table in the current directory; the import makes
// it when it is missing. What does not fit is reported, and without --cut
// or --skip the user is asked on the standard input; recipes the table
// holds already are left out unless --duplicates is given. The arguments
// are read as every program of the suite reads them
// (platform/core/program_arguments.h).
#pragma once

#include <iosfwd>

namespace recipes {

// Whether the arguments ask for the command line rather than the screen.
bool wants_command_line(int argc, const char* const* argv);

// Runs the command the arguments give; the exit status: 0 done (also when
// the user chose to import nothing, and after --help and --version), 1
// failed (nothing, or nothing more, was written), 2 the arguments are wrong
// (told on the error stream, with a hint at --help); --find ends as
// find_command.h says.
// The answer to the question comes from `answers`, the report and the
// counts go to `out`, complaints (and the layer's messages) to `errors`.
int run_command_line(int argc, const char* const* argv, std::istream& answers, std::ostream& out,
                     std::ostream& errors);
int run_command_line(int argc, const char* const* argv);

}  // namespace recipes

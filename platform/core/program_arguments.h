// The manners every program and tool of the suite keeps on its command
// line: "--help" prints its usage on standard output and ends with exit
// status 0, "--version" prints the suite's version, and an option it does
// not know, or an argument too many, is told on standard error and ends
// with exit status 2. They are answered before the program takes the
// terminal, so they work from scripts and pipes.
#pragma once

#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The suite's version, as "--version" and the title screen show it.
std::string_view suite_version();

// What a program's command line may hold.
struct ArgumentRules {
  std::string_view program;     // the name in messages: "shop"
  std::string_view usage;       // the "--help" text, from its "Usage:" line on, ending in a line end
  std::size_t most_operands = 0;
  std::size_t fewest_operands = 0;
  // The program's own options ("--import"): read as options, not refused.
  std::span<const std::string_view> options = {};
};

// The operands of the command line, or the exit status to end with at once
// (its text written already).
struct ReadArguments {
  std::vector<std::string> operands;
  std::vector<std::string> options;  // of the rules' own options, in the order given
  std::optional<int> exit_status;
};

// Reads argv by `rules`, word by word up to the first that decides: "--help"
// and "--version" are answered on `out`; any other word beginning with "-"
// (save "-" alone) that is none of the rules' own options is an unknown
// option, told on `err`. After "--" every
// word is an operand. The number of operands must lie within the rules.
ReadArguments read_arguments(int argc, const char* const* argv, const ArgumentRules& rules,
                             std::FILE* out = stdout, std::FILE* err = stderr);

// Tells a fault of the command line on `err` ("PROGRAM: WHAT" and a hint
// at --help) and gives the exit status of a usage error, 2.
int usage_error(std::string_view program, std::string_view what, std::FILE* err = stderr);

// Prints "PROGRAM VERSION" on `out`.
void print_version(std::string_view program, std::FILE* out = stdout);

}  // namespace platform

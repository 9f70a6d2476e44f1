/*
 * Sorts the words of a command line into operands and options, stopping early at a word that
 * settles the exit status. The operand count is checked after the last word, so "--help" is
 * answered even behind too many operands.
 */
#include "platform/core/program_arguments.h"

#include <algorithm>

namespace platform {
namespace {

constexpr int kUsageErrorStatus = 2;

std::string count_fault(const ArgumentRules& rules, std::size_t given) {
  if (given < rules.fewest_operands) return "missing argument";
  // Reached only when the count is above the maximum, because the caller asks for a fault only
  // outside the limits.
  if (rules.most_operands == 0) return "takes no arguments";
  return "too many arguments";
}

}  // namespace

int usage_error(std::string_view program, std::string_view what, std::FILE* err) {
  const std::string name(program);
  // A string_view need not end in a null character, so `what` is printed with an explicit length
  // and the program name is copied first.
  std::fprintf(err, "%s: %.*s\nTry '%s --help' for more information.\n", name.c_str(), static_cast<int>(what.size()),
               what.data(), name.c_str());
  return kUsageErrorStatus;
}

void print_version(std::string_view program, std::FILE* out) {
  const std::string_view version = suite_version();
  std::fprintf(out, "%.*s %.*s\n", static_cast<int>(program.size()), program.data(), static_cast<int>(version.size()),
               version.data());
}

ReadArguments read_arguments(int argc, const char* const* argv, const ArgumentRules& rules, std::FILE* out,
                             std::FILE* err) {
  ReadArguments read;
  bool options_ended = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    // The test for an empty word must precede word[0]. With options_ended tested first, "--help"
    // after "--" is an operand.
    if (options_ended || word == "-" || word.empty() || word[0] != '-') {
      read.operands.emplace_back(word);
    } else if (word == "--") {
      options_ended = true;
    } else if (word == "--help") {
      std::fprintf(out, "%.*s", static_cast<int>(rules.usage.size()), rules.usage.data());
      read.exit_status = 0;
      return read;
    } else if (word == "--version") {
      print_version(rules.program, out);
      read.exit_status = 0;
      // Options are compared as whole words: if the rules list "--import", "--import=x" is still
      // unknown.
      return read;
    } else if (std::find(rules.options.begin(), rules.options.end(), word) != rules.options.end()) {
      read.options.emplace_back(word);
    } else {
      read.exit_status = usage_error(rules.program, "unknown option " + std::string(word), err);
      return read;
    }
  }
  const std::size_t given = read.operands.size();
  // With limits of 1 and 2, no operand gives "missing argument" and three give "too many
  // arguments".
  if (given < rules.fewest_operands || given > rules.most_operands) {
    read.exit_status = usage_error(rules.program, count_fault(rules, given), err);
  }
  return read;
}

}  // namespace platform

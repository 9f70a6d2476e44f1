/*
 * Finds the table row for the first word of a line, and the text that follows that word. Both
 * lookups measure the word with the same helpers, so they agree on where it ends.
 */
#include "platform/command/command_builtins.h"

#include <cctype>
#include <span>

#include "platform/dos/dos_file_names.h"

namespace platform {
namespace {

// The built-in commands, one row each.
constexpr BuiltinCommand kBuiltinTable[] = {
    {"DIR", &run_dir},
    {"ERASE", &run_erase},
    {"DEL", &run_erase},
    {"LABEL", &run_label},
};
constexpr std::span<const BuiltinCommand> kBuiltins{kBuiltinTable};

std::size_t verb_start(std::string_view line) {
  std::size_t at = 0;
  while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
  return at;
}

std::size_t verb_end(std::string_view line) {
  std::size_t at = verb_start(line);
  while (at < line.size() && std::isalnum(static_cast<unsigned char>(line[at]))) ++at;
  return at;
}

}  // namespace

const BuiltinCommand* find_builtin(std::string_view line) {
  const std::size_t start = verb_start(line);
  const std::string_view verb = line.substr(start, verb_end(line) - start);
  // A blank line has no verb, nor has one that opens with punctuation, such as "./dir".
  if (verb.empty()) return nullptr;
  for (const BuiltinCommand& command : kBuiltins) {
    if (same_ignoring_case(command.verb, verb)) return &command;
  }
  return nullptr;
}

// In " DIR/W" the verb ends at index 4, which leaves "/W". The result points into the text of
// `line` and must not outlive it.
std::string_view arguments_after_verb(std::string_view line) { return line.substr(verb_end(line)); }

}  // namespace platform

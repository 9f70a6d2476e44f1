/*
 * Decides who runs a line, in a fixed order: the lone word "command" first, then the built-in
 * table, then the shell with the line untouched.
 */
#include "platform/command/command_interpreter.h"

#include "platform/command/command_builtins.h"
#include "platform/dos/dos_file_names.h"

namespace platform {
namespace {

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  // Cannot be npos here, since a character that is not blank was found above.
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

}  // namespace

Result<int> CommandInterpreter::run(std::string_view line, const TerminalHandover& handover) {
  const std::string shell = settings_.command_interpreter();
  if (same_ignoring_case(trimmed(line), "command")) return processes_.run({shell}, handover);

  if (const BuiltinCommand* builtin = find_builtin(line)) {
    // The context holds references and lasts for this call only.
    return builtin->run(arguments_after_verb(line), BuiltinContext{settings_, processes_, handover});
  }
  return processes_.run({shell, "-c", std::string(line)}, handover);
}

}  // namespace platform

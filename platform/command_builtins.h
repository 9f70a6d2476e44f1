// DOS commands that the command interpreter runs itself, inside this
// program, instead of handing them to the shell (DIR, DIR/W, ERASE and DEL
// with DOS wildcards, LABEL, with ">" redirection). None is built yet: every
// line goes to the shell until a command is added to the table in
// command_builtins.cpp.
#pragma once

#include <string_view>

#include "platform/settings.h"
#include "platform/status.h"

namespace platform {

struct BuiltinCommand {
  std::string_view verb;  // matched without regard to case: "DIR", "ERASE"
  // Runs the command; `arguments` is the rest of the line after the verb
  // ("/W > LIST.TXT"). Gives the exit status the line should report.
  Result<int> (*run)(std::string_view arguments, const Settings& settings);
};

// The built-in command that `line` starts with, or nullptr when the line is
// for the shell. The verb ends at the first character that is not a letter
// or digit, so "DIR/W" and "dir >x" are DIR.
const BuiltinCommand* find_builtin(std::string_view line);

// The part of `line` after its verb.
std::string_view arguments_after_verb(std::string_view line);

}  // namespace platform

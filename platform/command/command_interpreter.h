// The command interpreter behind the DOS command escape: a line runs as a
// built-in DOS command of this program when it is one (command_builtins.h),
// else through the user's shell. The terminal is lent to the shell for its
// run; a built-in command keeps it and writes on the console, lending it
// only to a program it starts.
#pragma once

#include <string_view>

#include "platform/programs/processes.h"
#include "platform/settings/settings.h"
#include "platform/core/status.h"

namespace platform {

class CommandInterpreter {
 public:
  CommandInterpreter(Processes& processes, Settings settings = Settings())
      : processes_(processes), settings_(std::move(settings)) {}

  // Runs `line` and waits for it. The shell is COMSPEC, else SHELL, else
  // /bin/sh, started with the arguments "-c" and the line exactly (no
  // further quoting). The line "command" (any case, blanks around it
  // ignored) starts that shell interactively, with no arguments. Gives the
  // exit status, or the reason the shell could not be started.
  Result<int> run(std::string_view line, const TerminalHandover& handover);

  // The settings the built-in commands find places and files by.
  const Settings& settings() const { return settings_; }

 private:
  Processes& processes_;
  Settings settings_;
};

}  // namespace platform

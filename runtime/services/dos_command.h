// The DOS command escape: a command line run with the screen given to it.
#pragma once

#include <cstdint>

// Formats the command line (printf rules, at most 125 characters), clears
// the screen for it (RESETSCR) and runs it through the command interpreter
// (platform/command/command_interpreter.h: a built-in DOS command, else the user's
// shell; "command" starts the shell interactively) with the terminal lent to
// it. Afterwards the current directory is put back as it was, all windows are
// repainted (REDRAWS), and the command's exit status is returned; -1 when it
// could not be started, after "Command not run: REASON" on the message line
// ("cannot find program /bin/zsh"), waiting for Enter. When the current directory cannot be read first,
// the message line says "Change Working Directory Error", the command still
// runs and the directory it leaves stays.
[[gnu::format(printf, 1, 2)]] std::int16_t DO_CMD(const char* format, ...);

// DOS commands that the command interpreter runs itself, inside this
// program, instead of handing them to the shell: DIR (DIR/W), ERASE and DEL
// with DOS wildcards, and LABEL, with ">" and ">>" redirection of their
// output. Their arguments are read as words (command_words.h) and never
// reach a shell, so no typed text can become a command. Output that is not
// redirected, and every message, goes to the console at the cursor.
#pragma once

#include <string_view>

#include "platform/programs/processes.h"
#include "platform/settings/settings.h"
#include "platform/core/status.h"

namespace platform {

// What a built-in command may use: the settings (the drive map and the
// volumes among them), and the programs it starts with the terminal lent to
// them (LABEL's relabel tool).
struct BuiltinContext {
  const Settings& settings;
  Processes& processes;
  const TerminalHandover& handover;
};

struct BuiltinCommand {
  std::string_view verb;  // matched without regard to case: "DIR", "ERASE"
  // Runs the command; `arguments` is the rest of the line after the verb
  // ("/W > LIST.TXT"). Gives the exit status the line should report: 0 when
  // it did its work, 1 when it refused or failed (its message on the console).
  Result<int> (*run)(std::string_view arguments, const BuiltinContext& context);
};

// The built-in command that `line` starts with, or nullptr when the line is
// for the shell. The verb ends at the first character that is not a letter
// or digit, so "DIR/W" and "dir >x" are DIR.
const BuiltinCommand* find_builtin(std::string_view line);

// The part of `line` after its verb.
std::string_view arguments_after_verb(std::string_view line);

// The commands of the table.
// DIR [place] [/W]: the DOS listing of a directory (dir_listing.h).
Result<int> run_dir(std::string_view arguments, const BuiltinContext& context);
// ERASE place / DEL place: removes the matching files (never directories,
// never hidden ones); refuses a pattern that matches every name.
Result<int> run_erase(std::string_view arguments, const BuiltinContext& context);
// LABEL X:NEWLABEL: relabels a removable FAT or exFAT medium.
Result<int> run_label(std::string_view arguments, const BuiltinContext& context);

}  // namespace platform

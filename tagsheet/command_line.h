// The command line of tagsheet: the switches read into the run settings,
// the rest the target.
//
// Switches are looked for in a lower-cased copy of the line, in a fixed
// order, and each one found is blanked out of the line (in both copies, so
// that what is left keeps the case it was typed in: Linux tells "Docs" from
// "docs"). Only a "-" that begins a word starts a switch: "a:my-files" keeps
// its hyphen. A "-" left that begins a word is an unknown switch and goes
// with the character before and after it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tagsheet/run_settings.h"

namespace tagsheet {

// The command tail: the arguments before "--" joined with single blanks,
// leading blanks and tabs and trailing blanks removed.
std::string command_tail(int argc, const char* const* argv);

// The words after "--": targets as they are, never read for switches
// ("tagsheet -- -odd-name").
std::vector<std::string> words_after_dashes(int argc, const char* const* argv);

// The words that name what to list: the words before "--" that begin no
// switch, and every word after it. The program takes one at most.
std::vector<std::string> targets_given(int argc, const char* const* argv);

// How testing mode shows the steps of parsing: `show` writes a line of
// text on a new line, `pause` waits for a key (false when none will come).
struct ParseTrace {
  std::function<void(std::string_view line)> show;
  std::function<bool()> pause;
};

// Whether the tail holds the testing switch "-t" (at the start of a word).
bool asks_for_testing(std::string_view tail);

// The first word of `tail` that begins with "-" and is no switch of the
// table (nor a switch's value: "-f" without a name is one), as typed; nothing
// when every switch is known or "-h" asks for the usage screen. Parsing
// drops such words; the program refuses them before it starts.
std::optional<std::string> unknown_switch(std::string_view tail);

enum class ParseOutcome {
  settings_read,
  usage_wanted,
  input_ended,  // a pause of the trace found no key
};

// Reads `tail` into `settings` (target, dest, out_file, columns, margin,
// eject, keep_files, epson, testing, run_once, use_index). "-h" stops at
// once with usage_wanted. The trace is followed when settings.testing is set.
ParseOutcome parse_command_line(std::string_view tail, RunSettings& settings, const ParseTrace& trace = {});

}  // namespace tagsheet

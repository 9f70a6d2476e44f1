// The arguments of a built-in DOS command split into words, with the ">"
// or ">>" redirection of its output taken out. Blanks and tabs separate
// words; text in double quotes is one word whatever it holds (blanks, ">",
// ";"), and a doubled quote inside it stands for one quote character.
// Nothing else is special: "$", "`", ";", "|" and "(" are characters of
// the word they stand in, so no text becomes a command.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct CommandWords {
  std::vector<std::string> words;     // the arguments, quotes taken off
  std::optional<std::string> output;  // the file after the last ">" or ">>"; empty when none followed
  bool append = false;                // the last redirection was ">>"
};

CommandWords split_command_arguments(std::string_view arguments);

// `text` as one word of a command line: in double quotes, its own quotes
// doubled. split_command_arguments gives `text` back from it unchanged.
std::string quoted_argument(std::string_view text);

}  // namespace platform

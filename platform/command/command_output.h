// Where a built-in DOS command writes: the console (the screen, at the
// cursor), or the file its ">" or ">>" names, in DOS text mode (CR LF line
// ends). "NUL" takes the output away, "CON" is the console. Messages about
// the command itself ("File not found") always go to the console, so that a
// file of captured output holds only the output.
#pragma once

#include <optional>
#include <string_view>

#include "platform/command/command_words.h"
#include "platform/settings/settings.h"
#include "platform/core/status.h"
#include "platform/files/text_file_writer.h"

namespace platform {

class CommandOutput {
 public:
  // Opens the destination `words` name: the file is created (or emptied, or
  // for ">>" appended to) before the command does anything, as on DOS.
  static Result<CommandOutput> open(const CommandWords& words, const Settings& settings);

  // Writes `text` and a line end.
  Status line(std::string_view text);
  // Closes the file; the first error of the whole output, if any.
  Status close();

 private:
  enum class Kind { console, file, nowhere };
  explicit CommandOutput(Kind kind) : kind_(kind) {}

  Kind kind_;
  std::optional<TextFileWriter> file_;
  Status first_error_;
};

// Writes `message` and a line end on the console.
void tell_on_console(std::string_view message);

}  // namespace platform

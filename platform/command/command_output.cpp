/*
 * Sends the lines of a command to one destination, chosen once in open. The first write or close
 * error is kept, so a caller may write all its lines and learn from close whether any was lost.
 */
#include "platform/command/command_output.h"

#include <string>

#include "platform/video/console.h"
#include "platform/dos/dos_file_names.h"

namespace platform {

Result<CommandOutput> CommandOutput::open(const CommandWords& words, const Settings& settings) {
  if (!words.output || same_ignoring_case(*words.output, "CON")) return CommandOutput(Kind::console);
  if (same_ignoring_case(*words.output, "NUL")) return CommandOutput(Kind::nowhere);
  // A ">" with no name after it arrives here as an empty string, refused before any path is looked
  // up.
  if (words.output->empty()) return Error{0, "File creation error"};
  const Result<std::string> path = linux_path_of(*words.output, settings);
  if (!path.ok()) return path.error();
  Result<TextFileWriter> file =
      TextFileWriter::open(path.value(), words.append ? TextFileWriter::Mode::append : TextFileWriter::Mode::replace);
  if (!file.ok()) return file.error();
  CommandOutput output(Kind::file);
  // Set for Kind::file alone. The line method dereferences it unchecked, so a file output must
  // take no more lines after close.
  output.file_.emplace(std::move(file.value()));
  return output;
}

Status CommandOutput::line(std::string_view text) {
  switch (kind_) {
    case Kind::console:
      console_write(std::string(text) + "\r\n");
      return {};
    case Kind::nowhere:
      return {};
    case Kind::file: {
      const Status written = file_->write_line(text);
      // A later failure does not replace the first one, which close reports.
      if (!written.ok() && first_error_.ok()) first_error_ = written;
      return written;
    }
  }
  return {};
}

Status CommandOutput::close() {
  if (kind_ == Kind::file && file_) {
    const Status closed = file_->close();
    // With the file gone, a second close skips it and returns the same first error.
    file_.reset();
    if (!closed.ok() && first_error_.ok()) first_error_ = closed;
  }
  return first_error_;
}

void tell_on_console(std::string_view message) { console_write(std::string(message) + "\r\n"); }

}  // namespace platform

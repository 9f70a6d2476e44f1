// Writes text files as the PC did: every line end is CR LF. Writes are
// buffered; errors come back from write() or close() as values.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "platform/status.h"

namespace platform {

class TextFileWriter {
 public:
  enum class Mode { replace, append };

  // Opens (creating it when missing) the file at the Linux path `path`; use
  // linux_path_of() first for a DOS-like name.
  static Result<TextFileWriter> open(const std::string& path, Mode mode);

  TextFileWriter(TextFileWriter&& other) noexcept;
  TextFileWriter& operator=(TextFileWriter&& other) noexcept;
  TextFileWriter(const TextFileWriter&) = delete;
  TextFileWriter& operator=(const TextFileWriter&) = delete;
  ~TextFileWriter();  // closes; an error then is lost, so call close() to see it

  // Writes `text` with each "\n" written as "\r\n", as DOS text mode does.
  Status write(std::string_view text);
  // Writes `line` and a CR LF.
  Status write_line(std::string_view line);
  // Writes what is buffered and closes the file.
  Status close();

 private:
  TextFileWriter(std::unique_ptr<File> file, std::string path) : file_(std::move(file)), path_(std::move(path)) {}
  Status flush();

  std::unique_ptr<File> file_;  // null once closed
  std::string path_;
  std::string buffer_;
};

}  // namespace platform

// Writes text files as the PC did: every line end is CR LF. Writes are
// buffered; errors come back from write() or close() as values.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/files/file_system.h"
#include "platform/core/status.h"

namespace platform {

class TextFileWriter {
 public:
  enum class Mode {
    replace,   // created, or emptied; never through a symbolic link
    append,    // created when missing; every write at its end
    new_file,  // made by this open alone (see OpenMode::kCreateNew)
    in_place,  // an existing device or pipe, written where it stands
  };

  // Opens the file at the Linux path `path` in `mode`; use linux_path_of()
  // first for a DOS-like name.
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
  // Writes `text` that already has its CR LF line ends, as it is.
  Status write_as_is(std::string_view text);
  // Writes what is buffered and waits until the file's data is on the disk
  // (before a rename puts it in the place of another file).
  Status sync();
  // Writes what is buffered and closes the file.
  Status close();

 private:
  TextFileWriter(std::unique_ptr<File> file, std::string path);
  // Appends bytes to the buffer as they are, writing it first when they do
  // not fit; false when that write failed (the failure is in `failure_`).
  bool put(std::string_view bytes);
  bool put_slowly(std::string_view bytes);
  Status flush();

  std::unique_ptr<File> file_;  // null once closed
  std::string path_;
  std::unique_ptr<char[]> buffer_;  // kBufferSize bytes, `used_` of them filled
  std::size_t used_ = 0;
  Status failure_;  // of the last write that failed
};

}  // namespace platform

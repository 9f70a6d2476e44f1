// A text file written aside and put in the place of the file it replaces
// only when all of it was written: until then, and when anything fails, the
// file of that name keeps what it held (or stays missing). Line ends are
// CR LF as TextFileWriter writes them. The file aside is a work file
// (platform/files/work_files.h) until it is put in place or removed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/status.h"
#include "platform/files/text_file_writer.h"

namespace platform {

class TextFileReplacement {
 public:
  // Starts the replacement of the file at the Linux path `path`: the new
  // text goes to a file of its own in the same directory. Fails, leaving
  // nothing behind, when that file cannot be made or when `path` names
  // something that could not be replaced by a text file (a directory, a
  // file this program may not write).
  static Result<TextFileReplacement> open(const std::string& path);

  TextFileReplacement(TextFileReplacement&& other) noexcept;
  TextFileReplacement& operator=(TextFileReplacement&& other) noexcept;
  TextFileReplacement(const TextFileReplacement&) = delete;
  TextFileReplacement& operator=(const TextFileReplacement&) = delete;
  ~TextFileReplacement();  // abandons a replacement not committed

  // Writes `text` with each "\n" as CR LF.
  Status write(std::string_view text);
  // Writes `line` and a CR LF.
  Status write_line(std::string_view line);
  // Writes `text` that already has its CR LF line ends, as it is.
  Status write_as_is(std::string_view text);
  // Closes the new file and renames it over `path`. On failure the new file
  // is removed and `path` is as it was.
  Status commit();
  // Removes the new file; `path` is as it was.
  void abandon();

  const std::string& path() const { return path_; }

 private:
  TextFileReplacement(TextFileWriter writer, std::string path, std::string aside, int work_file)
      : writer_(std::move(writer)), path_(std::move(path)), aside_(std::move(aside)), work_file_(work_file) {}
  void finish_writing();

  std::optional<TextFileWriter> writer_;  // empty once committed or abandoned
  std::string path_;
  std::string aside_;
  int work_file_ = -1;  // the aside file's number as a work file
};

}  // namespace platform

// A text file written aside and put in the place of the file it replaces
// only when all of it was written: until then, and when anything fails, the
// file of that name keeps what it held (or stays missing). Line ends are
// CR LF as TextFileWriter writes them.
//
// The replacement takes the place of what the name stands for: through a
// symbolic link, its target is replaced and the link stays; the new file
// gets the old one's permission bits and, where the process may, its owner
// and group (a new name gets those a new file gets). A device or a pipe is
// never replaced by a file: the text is written into it where it stands.
// The file aside is a work file (platform/files/work_files.h), made by this
// program alone, until it is put in place or removed; failures name the
// file as the caller named it, never the file aside.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/status.h"
#include "platform/files/file_system.h"
#include "platform/files/text_file_writer.h"

namespace platform {

class TextFileReplacement {
 public:
  // Starts the replacement of the file at the Linux path `path`: the new
  // text goes to a file of its own beside the file `path` stands for, or
  // into the device or pipe `path` names. Fails, leaving nothing behind,
  // when that file cannot be made or when `path` names something that could
  // not be replaced by a text file (a folder, a file this program may not
  // write, a pipe no program reads).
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
  // Closes the new file, gives it the old one's standing and renames it
  // over the file `path` stands for. On failure the new file is removed
  // and that file is as it was. (Into a device or pipe: the last of the
  // text is written and it is closed.)
  Status commit();
  // Removes the new file; `path` is as it was. (What a device or pipe took
  // is gone.)
  void abandon();

  const std::string& path() const { return path_; }

 private:
  TextFileReplacement(TextFileWriter writer, std::string path, std::string target, std::string aside,
                      FileStanding standing, int work_file)
      : writer_(std::move(writer)),
        path_(std::move(path)),
        target_(std::move(target)),
        aside_(std::move(aside)),
        standing_(standing),
        work_file_(work_file) {}
  // A failure of a call on the file aside (or the device), told about `path_`.
  Error about_path(const Status& failure) const;
  void finish_writing();

  std::optional<TextFileWriter> writer_;  // empty once committed or abandoned
  std::string path_;      // as the caller named it
  std::string target_;    // what it stands for: the end of its links
  std::string aside_;     // the new file beside target_; empty when written in place
  FileStanding standing_; // of the file replaced
  int work_file_ = -1;    // the aside file's number as a work file
};

}  // namespace platform

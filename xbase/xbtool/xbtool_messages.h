// xbtool's messages on standard error, in one form for every command:
//
//   xbtool: COMMAND: FILE: reason
//
// FILE is named as it was given on the command line, never by the name of
// a new file a command builds beside it (NAME.new) or of its sort scratch
// file, and a byte of a reason that is not printable text is shown as \xNN,
// so that a damaged file's bytes never reach the terminal raw.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "xbase/files/files.h"
#include "xbase/files/status.h"

namespace xbase::xbtool {

// `text` with every control byte, and every byte that is not part of a
// well-formed UTF-8 character, written as \xNN.
std::string printable(std::string_view text);

class Messages {
 public:
  // The messages of COMMAND, run on `files` (the file names of its command line).
  Messages(FileSystem& fs, std::string command, std::vector<std::string> files);

  // The message about `file`; a reason that begins by naming the file again
  // ("open T.DBF: No such file or directory", "T.DBF: ...", "T.DBF may not
  // be written: ...") drops that.
  std::string text(const std::string& file, const std::string& reason) const;

  // Prints the message of a failure; the exit status, 1. The file is `file`
  // unless the reason is about another of the command's files.
  int failed(const std::string& file, const Status& s) const;
  int failed(const std::string& file, const std::string& reason) const;
  // Prints a message that is no failure.
  void note(const std::string& file, const std::string& reason) const;

  // The reason with the command's files named as they were given.
  std::string plain(const std::string& reason) const;

 private:
  std::string command_;
  std::vector<std::string> files_;
  std::vector<std::pair<std::string, std::string>> renames_;   // a name in the kit's reasons -> as given
};

}  // namespace xbase::xbtool

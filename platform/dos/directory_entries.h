// The entries of a directory as DIR shows them: files and subdirectories
// with their short names, sizes and times. Names that begin with "." are
// hidden, as the hidden attribute hid files on DOS; entries that are
// neither a file nor a directory (sockets, devices, links to nothing) are
// left out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/status.h"

namespace platform {

struct DirectoryEntry {
  std::string name;        // as it is on disk
  std::string short_name;  // the 8.3 name DOS shows ("HELLO.C", "ALONGN~1.TXT")
  bool directory = false;
  std::uint64_t size = 0;  // bytes; 0 for a directory
  LocalTime modified;      // last change, local time
};

// The visible entries of the directory at the Linux path `directory`, in
// byte order of their names.
Result<std::vector<DirectoryEntry>> read_directory_entries(const std::string& directory);

}  // namespace platform

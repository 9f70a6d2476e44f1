/*
 * Wraps getcwd and chdir, handing errno back as an error; the directory is shared by the whole
 * process.
 */
#include "platform/files/working_directory.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <vector>

namespace platform {

Result<std::string> current_directory() {
  std::vector<char> buffer(PATH_MAX);
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return system_error(errno, "cannot read the current directory");
    // The path outgrew the buffer: double it, 4096 to 8192 on Linux, and ask again.
    buffer.resize(buffer.size() * 2);
  }
  return std::string(buffer.data());
}

Status change_directory(const std::string& path) {
  if (::chdir(path.c_str()) != 0) return system_error(errno, "cannot change to " + path);
  return {};
}

}  // namespace platform

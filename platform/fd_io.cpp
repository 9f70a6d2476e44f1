/*
 * Shrinks the view by what each write(2) accepted until it is empty: 10 bytes with 4 taken leave
 * 6. Empty input succeeds without a system call.
 */
#include "platform/fd_io.h"

#include <unistd.h>

#include <cerrno>

namespace platform {

Status write_all(int fd, std::string_view bytes, const std::string& what) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return system_error(errno, "cannot write to " + what);
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return {};
}

}  // namespace platform

// The one loop for reads and writes that the system may cut short: it
// retries interrupted calls and carries on after short transfers.
#pragma once

#include <sys/types.h>

#include <cerrno>
#include <cstddef>

namespace platform {

enum class Direction { kReading, kWriting };

// Moves `count` bytes by calling `step(done)`, which makes one system call
// for the bytes from `done` on and returns what it returned (-1 with errno
// set). Sets *moved to the bytes moved; returns 0, or the errno of the
// failure. A read stops at the end of the file (a call giving 0); a write
// giving 0 is an error (EIO), since the next one would give the same.
template <class Step>
int transfer_fully(Direction direction, std::size_t count, Step step, std::size_t* moved) {
  std::size_t done = 0;
  int error = 0;
  while (done < count) {
    const ssize_t n = step(done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = errno;
      break;
    }
    if (n == 0) {
      if (direction == Direction::kWriting) error = EIO;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  *moved = done;
  return error;
}

}  // namespace platform

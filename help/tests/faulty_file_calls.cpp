/*
 * Each overridden call first asks strikes(), which advances one counter shared by all kinds of
 * call, and reaches the real FileCalls operation only when that returns false. A struck call
 * therefore leaves the disk untouched and reports -1 or false with errno set.
 */
#include "faulty_file_calls.h"

#include <csignal>

namespace help::testing {

bool FaultyFileCalls::strikes() {
  // The counter runs on past the chosen number, so one call fails and those after it work again.
  // With strike_at_ left at 0 nothing is struck, as the first call is already number 1.
  if (++calls_ != strike_at_) return false;
  if (kill_) std::raise(SIGKILL);
  errno = error_;
  return true;
}

std::int64_t FaultyFileCalls::size(int fd) { return strikes() ? -1 : FileCalls::size(fd); }

bool FaultyFileCalls::seek(int fd, std::int64_t offset) { return !strikes() && FileCalls::seek(fd, offset); }

std::int64_t FaultyFileCalls::read(int fd, void* bytes, std::size_t count) {
  return strikes() ? -1 : FileCalls::read(fd, bytes, count);
}

std::int64_t FaultyFileCalls::write(int fd, const void* bytes, std::size_t count) {
  return strikes() ? -1 : FileCalls::write(fd, bytes, count);
}

bool FaultyFileCalls::truncate(int fd, std::int64_t length) { return !strikes() && FileCalls::truncate(fd, length); }

bool FaultyFileCalls::sync(int fd) { return !strikes() && FileCalls::sync(fd); }

bool FaultyFileCalls::sync_directory_of(const std::string& path) {
  return !strikes() && FileCalls::sync_directory_of(path);
}

bool FaultyFileCalls::rename(const std::string& from, const std::string& to) {
  return !strikes() && FileCalls::rename(from, to);
}

bool FaultyFileCalls::remove(const std::string& path) { return !strikes() && FileCalls::remove(path); }

bool FaultyFileCalls::exists(const std::string& path) { return !strikes() && FileCalls::exists(path); }

}  // namespace help::testing

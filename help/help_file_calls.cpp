/*
 * Carries out file work on descriptors and paths through POSIX calls, behind virtual methods that
 * callers reach by one shared pointer. Reads and writes loop until the count is met or the system
 * stops them. Results travel back as return values, with the cause of a failure left in errno.
 */
#include "help/help_file_calls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace help {
namespace {

FileCalls real_calls;
FileCalls* calls_in_use = &real_calls;

}  // namespace

std::int64_t FileCalls::size(int fd) {
  struct stat status {};
  if (::fstat(fd, &status) != 0) return -1;
  return status.st_size;
}

bool FileCalls::seek(int fd, std::int64_t offset) { return ::lseek(fd, static_cast<off_t>(offset), SEEK_SET) >= 0; }

std::int64_t FileCalls::read(int fd, void* bytes, std::size_t count) {
  auto* at = static_cast<char*>(bytes);
  std::size_t done = 0;
  while (done < count) {
    const ssize_t got = ::read(fd, at + done, count - done);
    if (got < 0 && errno == EINTR) continue;
    // An error after some bytes gives the count already read, so -1 means none arrived and a
    // caller that needs them all must compare counts.
    if (got < 0) return done > 0 ? static_cast<std::int64_t>(done) : -1;
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return static_cast<std::int64_t>(done);
}

std::int64_t FileCalls::write(int fd, const void* bytes, std::size_t count) {
  const auto* at = static_cast<const char*>(bytes);
  std::size_t done = 0;
  while (done < count) {
    const ssize_t put = ::write(fd, at + done, count - done);
    if (put < 0 && errno == EINTR) continue;
    // A result of 0 ends the loop as well, since retrying it might never end.
    if (put <= 0) return done > 0 ? static_cast<std::int64_t>(done) : -1;
    done += static_cast<std::size_t>(put);
  }
  return static_cast<std::int64_t>(done);
}

bool FileCalls::truncate(int fd, std::int64_t length) { return ::ftruncate(fd, static_cast<off_t>(length)) == 0; }

bool FileCalls::sync(int fd) {
  while (::fsync(fd) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

bool FileCalls::sync_directory_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  // "a.txt" gives ".", "/a" gives "/" and "/d/a" gives "/d".
  const std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = sync(fd);
  // close may overwrite errno, and the caller needs the value that sync left.
  const int saved = errno;
  ::close(fd);
  errno = saved;
  return synced;
}

bool FileCalls::rename(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

bool FileCalls::remove(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool FileCalls::exists(const std::string& path) {
  struct stat status {};
  // lstat does not follow links, so a symbolic link with a missing target still counts as
  // existing.
  return ::lstat(path.c_str(), &status) == 0;
}

FileCalls& file_calls() { return *calls_in_use; }

void use_file_calls(FileCalls* calls) { calls_in_use = calls == nullptr ? &real_calls : calls; }

}  // namespace help

// The system calls of the help file store, in one place: sizes, seeks,
// reads and writes on the handles OPENF gives, flushing to disk, deleting
// and renaming. The real calls retry interrupted calls and carry on after
// short transfers. Tests put a subclass in their place to make a chosen call
// fail or to end the process there; every method of the subclass may call
// the real one it replaces.
//
// Paths here are Linux paths, already found the DOS way (help_pair_names.h).
// Every failure leaves errno set to the system's error number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace help {

class FileCalls {
 public:
  virtual ~FileCalls() = default;

  // Size of the open file `fd`, or -1.
  virtual std::int64_t size(int fd);
  // Moves `fd` to byte `offset`; false on failure.
  virtual bool seek(int fd, std::int64_t offset);
  // Reads up to `count` bytes; fewer only at the end of the file. -1 on failure.
  virtual std::int64_t read(int fd, void* bytes, std::size_t count);
  // Writes `count` bytes; gives how many were written, -1 when none could be.
  virtual std::int64_t write(int fd, const void* bytes, std::size_t count);
  // Cuts the file back to `length` bytes.
  virtual bool truncate(int fd, std::int64_t length);
  // Flushes the file's data to the disk.
  virtual bool sync(int fd);
  // Flushes the directory holding `path`, so that names made or removed in
  // it are on the disk.
  virtual bool sync_directory_of(const std::string& path);
  // Renames, replacing a file of the new name.
  virtual bool rename(const std::string& from, const std::string& to);
  virtual bool remove(const std::string& path);
  virtual bool exists(const std::string& path);
};

// The calls in use: the real ones unless a test put others in their place.
FileCalls& file_calls();

// Makes `calls` the ones in use (owned by the caller); null puts the real
// ones back.
void use_file_calls(FileCalls* calls);

}  // namespace help

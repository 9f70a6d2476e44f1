// The kit's file interface (moving to platform/file_system.h): files, whole-file and
// byte-range locks, rename and remove. The real implementation is plain
// POSIX (posix_file_system.cpp); tests put a fault-injecting one in its
// place to fail or stop at a chosen call.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "xbase/status.h"

namespace xbase {

enum class OpenMode {
  kReadWrite,    // an existing file, read and write
  kReadOnly,     // an existing file, read only
  kCreate,       // create or truncate, read and write
};

enum class LockKind { kShared, kExclusive };

class File {
 public:
  virtual ~File() = default;
  // Reads up to buf.size() bytes at `offset`; *got is less at the end of the file.
  virtual Status read_at(uint64_t offset, std::span<uint8_t> buf, size_t* got) = 0;
  // Writes all of `data` at `offset` (a short write is an error).
  virtual Status write_at(uint64_t offset, std::span<const uint8_t> data) = 0;
  virtual Status size(uint64_t* size) = 0;
  virtual Status truncate(uint64_t size) = 0;
  // Returns when the file's data has reached the disk.
  virtual Status sync() = 0;
  // Whole-file flock without waiting; *granted false when another holds it.
  virtual Status lock_file(LockKind kind, bool* granted) = 0;
  // Byte-range lock of this open file description (never of the process);
  // `wait` blocks until granted, otherwise *granted tells.
  virtual Status lock_range(uint64_t start, uint64_t length, LockKind kind, bool wait, bool* granted) = 0;
  virtual Status unlock_range(uint64_t start, uint64_t length) = 0;
};

// Tells which of a set of open files were written or truncated since the
// last look, by this process or any other on this machine. What a cache
// holds of a file stays valid while its watch reports nothing.
class ChangeWatch {
 public:
  virtual ~ChangeWatch() = default;
  // Watches an open file from now on under `id`; false when it cannot be
  // watched (a network file system, no watch left): its caches are then
  // checked against the file itself.
  virtual bool add(File& file, size_t id) = 0;
  // Sets (*changed)[id] for every watched file changed since the last call,
  // and for every one when the watch lost track; false when it set none.
  // One system call when nothing happened.
  virtual bool poll(std::vector<bool>* changed) = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // A new change watch, or nullptr where changes cannot be watched.
  virtual std::unique_ptr<ChangeWatch> watch_changes() { return nullptr; }
  virtual Status open(const std::string& path, OpenMode mode, std::unique_ptr<File>* file) = 0;
  virtual bool exists(const std::string& path) = 0;
  virtual Status rename(const std::string& from, const std::string& to) = 0;
  virtual Status remove(const std::string& path) = 0;
  // Makes renames and removals in the directory of `path` durable.
  virtual Status sync_directory(const std::string& path) = 0;
  // The full path of an existing file (for journals naming their files).
  virtual std::string absolute(const std::string& path) = 0;
};

// The process-wide POSIX file system.
FileSystem& posix_file_system();

}  // namespace xbase

// A file system for crash and error tests: the real one, except at one
// chosen call, counted from 1 over the kinds of call the test picks. There
// the call fails with a chosen error (ENOSPC: the disk is full), a write
// puts only half of its bytes on the file and fails (a short write), or the
// process ends on the spot as a kill would, a write first putting half of
// its bytes on the file when the test asks for that.
#pragma once

#include <cerrno>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "platform/core/services.h"
#include "platform/files/file_system.h"

namespace platform {

class FaultyFileSystem : public FileSystem {
 public:
  // Kinds of call, to choose which are counted.
  enum Call : unsigned {
    kOpen = 1u << 0,
    kRead = 1u << 1,
    kWrite = 1u << 2,
    kSize = 1u << 3,
    kTruncate = 1u << 4,
    kSync = 1u << 5,
    kLock = 1u << 6,
    kExists = 1u << 7,
    kRename = 1u << 8,
    kRemove = 1u << 9,
    kSyncDirectory = 1u << 10,
    kWriteThrough = 1u << 11,   // a write that flushes its own bytes
  };
  // The calls that change what is on the disk.
  static constexpr unsigned kChanges = kWrite | kTruncate | kSync | kRename | kRemove | kSyncDirectory | kWriteThrough;
  // The calls that wait for the disk.
  static constexpr unsigned kFlushes = kSync | kSyncDirectory | kWriteThrough;
  static constexpr unsigned kEveryCall = ~0u;

  explicit FaultyFileSystem(unsigned counted = kChanges, FileSystem& real = posix_file_system())
      : counted_(counted), real_(real) {}

  // Counted call number `call` fails with `error` and changes nothing.
  void fail_at(long call, int error = ENOSPC) { strike(call, Strike::kFail, error); }
  // A write at counted call `call` puts half of its bytes on the file and
  // fails with ENOSPC; any other call there fails whole.
  void short_write_at(long call) { strike(call, Strike::kShortWrite, ENOSPC); }
  // The process is killed (SIGKILL) at counted call `call`, before it is made.
  void stop_at(long call) { strike(call, Strike::kStop, 0); }
  // The same, except that a write there first puts half of its bytes on the file.
  void stop_halfway_at(long call) { strike(call, Strike::kStopHalfway, 0); }

  long calls() const { return calls_; }   // counted so far
  // Calls of the counted kinds that are made without counting (those on
  // one file, say).
  std::function<bool(Call, const std::string& path)> spared;
  // Runs before each counted call (a test looks at the screen then, say).
  std::function<void(Call)> before_each;
  // Files that may be read but not written, as without write permission:
  // opening one other than for reading fails with EACCES.
  std::function<bool(const std::string& path)> unwritable;
  // Immutable files: opening one other than for reading, renaming it or
  // another file over it, and removing it fail with EPERM.
  std::function<bool(const std::string& path)> immutable;
  // Told after a write through (counted or not) put its bytes on the disk.
  std::function<void(const std::string& path, uint64_t offset, size_t length)> written_through;
  // The system's start as this file system tells it, when not empty: a
  // test that stands in for a power cut gives the next opener another.
  std::string start;

  Status open(const std::string& path, OpenMode mode, std::unique_ptr<File>* file) override;
  bool exists(const std::string& path) override;
  bool appendable(const std::string& path) override;
  Status rename(const std::string& from, const std::string& to) override;
  Status remove(const std::string& path) override;
  Status sync_directory(const std::string& path) override;
  std::string absolute(const std::string& path) override;
  std::string system_start() override { return start.empty() ? real_.system_start() : start; }

  // Counts a call of kind `call`; a Status to fail it with, or success to
  // make it. `data` and `write_part` are a write's bytes and a way to put
  // some of them on the file (for half-done writes). Kills when due.
  Status tick(Call call, const std::string& path, std::span<const uint8_t> data = {},
              const std::function<void(std::span<const uint8_t>)>& write_part = nullptr);

 private:
  enum class Strike { kFail, kShortWrite, kStop, kStopHalfway };
  // The error that refuses a change of `path`: EPERM for an immutable file,
  // EACCES for an unwritable one when `opening`; 0 when it is allowed.
  int refusal(const std::string& path, bool opening) const;
  void strike(long call, Strike how, int error) { strike_at_ = call, how_ = how, error_ = error; }

  unsigned counted_;
  FileSystem& real_;
  long calls_ = 0;
  long strike_at_ = 0;
  Strike how_ = Strike::kFail;
  int error_ = ENOSPC;
};

// Puts `fs` in use as the file system (platform::file_system()) for the
// scope of the object.
class UsingFileSystem {
 public:
  explicit UsingFileSystem(FileSystem& fs) : in_place_(Services{.files = &fs}) {}

 private:
  ServicesInPlace in_place_;
};

}  // namespace platform

// File calls for the crash and error paths: the real calls, except that the
// call of a chosen number (counting from 1, every kind of call alike) fails
// with a chosen error or ends the process on the spot, as a kill would.
#pragma once

#include <cerrno>
#include <string>

#include "help/help_file_calls.h"

namespace help::testing {

class FaultyFileCalls final : public FileCalls {
 public:
  void fail_at(int call, int error = ENOSPC) { strike_at_ = call, error_ = error, kill_ = false; }
  void kill_at(int call) { strike_at_ = call, kill_ = true; }
  int calls() const { return calls_; }  // made so far

  std::int64_t size(int fd) override;
  bool seek(int fd, std::int64_t offset) override;
  std::int64_t read(int fd, void* bytes, std::size_t count) override;
  std::int64_t write(int fd, const void* bytes, std::size_t count) override;
  bool truncate(int fd, std::int64_t length) override;
  bool sync(int fd) override;
  bool sync_directory_of(const std::string& path) override;
  bool rename(const std::string& from, const std::string& to) override;
  bool remove(const std::string& path) override;
  bool exists(const std::string& path) override;

 private:
  // Counts a call; true when it is to fail (errno set). A kill ends here.
  bool strikes();

  int calls_ = 0;
  int strike_at_ = 0;
  int error_ = ENOSPC;
  bool kill_ = false;
};

// Puts `calls` in use for the scope of the object.
class UsingFileCalls {
 public:
  explicit UsingFileCalls(FileCalls& calls) { use_file_calls(&calls); }
  ~UsingFileCalls() { use_file_calls(nullptr); }
  UsingFileCalls(const UsingFileCalls&) = delete;
  UsingFileCalls& operator=(const UsingFileCalls&) = delete;
};

}  // namespace help::testing

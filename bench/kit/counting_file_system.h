// The real file door with a count of each kind of call the kit makes (reads
// through views make none), so that the benchmark can show what an
// operation costs in calls to the system.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/files/file_system.h"

namespace bench {

struct CallCounts {
  uint64_t reads = 0, writes = 0, syncs = 0, sizes = 0, locks = 0, opens = 0;
  CallCounts operator-(const CallCounts& o) const {
    return {reads - o.reads, writes - o.writes, syncs - o.syncs, sizes - o.sizes, locks - o.locks, opens - o.opens};
  }
};

class CountingFileSystem final : public platform::FileSystem {
 public:
  explicit CountingFileSystem(platform::FileSystem& real = platform::posix_file_system()) : real_(real) {}
  const CallCounts& counts() const { return counts_; }

  platform::Status open(const std::string& path, platform::OpenMode mode, std::unique_ptr<platform::File>* file) override;
  bool exists(const std::string& path) override { return real_.exists(path); }
  bool appendable(const std::string& path) override { return real_.appendable(path); }
  platform::Status rename(const std::string& from, const std::string& to) override { return real_.rename(from, to); }
  platform::Status remove(const std::string& path) override { return real_.remove(path); }
  platform::Status sync_directory(const std::string& path) override {
    ++counts_.syncs;
    return real_.sync_directory(path);
  }
  std::string absolute(const std::string& path) override { return real_.absolute(path); }
  std::string system_start() override { return real_.system_start(); }

 private:
  platform::FileSystem& real_;
  CallCounts counts_;
};

}  // namespace bench

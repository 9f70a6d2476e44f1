// Mounted volumes as a test gives them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/settings/volumes.h"

namespace platform {

// Fixed answers for tests: `holding` gives the first volume whose mount
// point is `path` or a folder above it, `bytes_free` the given figure.
class FixedVolumes final : public Volumes {
 public:
  FixedVolumes(std::vector<MountedVolume> volumes, std::uint64_t bytes_free)
      : volumes_(std::move(volumes)), bytes_free_(bytes_free) {}
  std::vector<MountedVolume> mounted() const override { return volumes_; }
  std::optional<MountedVolume> holding(const std::string& path) const override;
  std::optional<std::uint64_t> bytes_free(const std::string&) const override { return bytes_free_; }

 private:
  std::vector<MountedVolume> volumes_;
  std::uint64_t bytes_free_;
};

}  // namespace platform

/*
 * Finds the volume for a path by taking the first match in the given order, so a mount inside
 * another has to be listed before the outer one to be found.
 */
#include "platform/testing/fixed_volumes.h"

namespace platform {

std::optional<MountedVolume> FixedVolumes::holding(const std::string& path) const {
  for (const MountedVolume& volume : volumes_) {
    if (path_is_within(path, volume.mount_point)) return volume;
  }
  return std::nullopt;
}

}  // namespace platform

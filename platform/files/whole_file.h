// Reading a whole file through the file door (file_system.h), for small
// files: a captured listing, the system's tables under /proc and /sys
// (which tell no size, so reading goes on until a read comes back short).
#pragma once

#include <string>

#include "platform/core/status.h"

namespace platform {

// The bytes of the file at the Linux path `path`.
Result<std::string> read_whole_file(const std::string& path);

}  // namespace platform

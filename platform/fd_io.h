// Writing to a file descriptor in full: retries interrupted writes and
// carries on after short ones.
#pragma once

#include <string_view>

#include "platform/status.h"

namespace platform {

// Writes all of `bytes` to `fd`; `what` names the destination in the error.
Status write_all(int fd, std::string_view bytes, const std::string& what);

}  // namespace platform

#include "platform/core/status.h"

#include <cstring>

namespace platform {

Error system_error(int errno_value, const std::string& what) {
  return Error{errno_value, what + ": " + std::strerror(errno_value)};
}

}  // namespace platform

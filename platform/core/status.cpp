/*
 * Joins what failed and the system's error text with ": ", and cuts a reason after its last such
 * mark.
 */
#include "platform/core/status.h"

#include <cstring>

namespace platform {

Error system_error(int errno_value, const std::string& what) {
  return Error{errno_value, what + ": " + std::strerror(errno_value)};
}

std::string bare_reason(std::string_view reason) {
  const std::size_t last = reason.rfind(": ");
  return std::string(last == std::string_view::npos ? reason : reason.substr(last + 2));
}

}  // namespace platform

/*
 * Turns an errno value into a Status, where a full disk or quota overrides the caller's own error
 * number.
 */
#include "xbase/status.h"

#include <cerrno>
#include <cstring>

namespace xbase {

Status os_error(int number, std::string_view what, std::string_view path, int err) {
  if (err == ENOSPC || err == EDQUOT) number = kDiskFull;
  std::string reason(what);
  reason += ' ';
  reason += path;
  reason += ": ";
  reason += std::strerror(err);
  return Status(number, std::move(reason));
}

}  // namespace xbase

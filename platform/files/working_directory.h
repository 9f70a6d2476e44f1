// The current directory, which a DOS command may move and which is put
// back after it.
#pragma once

#include <string>

#include "platform/core/status.h"

namespace platform {

Result<std::string> current_directory();
Status change_directory(const std::string& path);

}  // namespace platform

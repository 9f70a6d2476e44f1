// The suite's version comes from the build (the top CMakeLists' project
// version), compiled into this file alone.
#include "platform/core/program_arguments.h"

namespace platform {

std::string_view suite_version() { return SUITE_VERSION; }

}  // namespace platform

#include "platform/platform_reset.h"

#include "platform/file_system.h"
#include "platform/program_location.h"

namespace platform {

HeadlessDisplay& reset_platform(const HeadlessSetup& setup) {
  use_file_system(nullptr);
  pretend_program_directory(std::nullopt);
  return use_headless(setup);
}

}  // namespace platform

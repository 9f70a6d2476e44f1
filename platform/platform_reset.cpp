#include "platform/platform_reset.h"

#include "platform/file_system.h"

namespace platform {

HeadlessDisplay& reset_platform(const HeadlessSetup& setup) {
  use_file_system(nullptr);
  return use_headless(setup);
}

}  // namespace platform

#include "platform/devices/platform_reset.h"

#include "platform/files/file_system.h"
#include "platform/programs/program_location.h"
#include "platform/files/work_files.h"

namespace platform {

HeadlessDisplay& reset_platform(const HeadlessSetup& setup) {
  use_file_system(nullptr);
  pretend_program_directory(std::nullopt);
  forget_work_files();
  return use_headless(setup);
}

}  // namespace platform

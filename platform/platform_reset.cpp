/*
 * Drops the file system, program directory and work files set earlier, then returns the display
 * from use_headless.
 */
#include "platform/platform_reset.h"

#include "platform/file_system.h"
#include "platform/program_location.h"
#include "platform/work_files.h"

namespace platform {

HeadlessDisplay& reset_platform(const HeadlessSetup& setup) {
  use_file_system(nullptr);
  pretend_program_directory(std::nullopt);
  forget_work_files();
  return use_headless(setup);
}

}  // namespace platform

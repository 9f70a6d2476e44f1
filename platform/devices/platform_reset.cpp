/*
 * Empties the services' record before the headless display and the scripted keys are put in use,
 * and returns references to those two.
 */
#include "platform/devices/platform_reset.h"

#include "platform/core/services.h"
#include "platform/files/work_files.h"
#include "platform/keys/keys_in_use.h"
#include "platform/programs/program_location.h"

namespace platform {

FreshPlatform reset_platform(const HeadlessSetup& setup) {
  services() = Services{};
  pretend_program_directory(std::nullopt);
  forget_work_files();
  HeadlessDisplay& display = use_headless(setup);
  return FreshPlatform{display, use_scripted_keys()};
}

}  // namespace platform

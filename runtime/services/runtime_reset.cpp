/*
 * Closes record files before the screen core's reset replaces the platform services beneath them,
 * then resets that core.
 */
#include "runtime/services/runtime_reset.h"

#include "runtime/services/message_line.h"
#include "runtime/services/record_files.h"

namespace runtime {

screen::FreshScreen reset_runtime(const platform::HeadlessSetup& setup) {
  forget_record_files();
  use_message_sink(nullptr);
  return screen::reset_screen_core(setup);
}

}  // namespace runtime

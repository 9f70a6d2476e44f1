// The reset of the run-time services (message line, chaining, DOS command,
// record files) for tests: no record file open, messages on the message
// line, then the screen core's reset below it (which puts the platform's
// services back).
#pragma once

#include "screen/core/screen_core_reset.h"

namespace runtime {

screen::FreshScreen reset_runtime(const platform::HeadlessSetup& setup = {});

}  // namespace runtime

// The reset of the run-time core (memory, fatal exit, strings, fixed
// fields): its swap points back as at program start. The screen core's
// reset calls it; a test fixture calls the reset of the highest library it
// uses, never this one alone.
#pragma once

namespace runtime {

// The heap allocator back to the heap's own.
void reset_runtime_core();

}  // namespace runtime

/*
 * Removes an installed heap allocator, so that blocks come from malloc again.
 */
#include "runtime/core/runtime_core_reset.h"

#include "runtime/core/memory.h"

namespace runtime {

void reset_runtime_core() { set_heap_allocator(nullptr); }

}  // namespace runtime

/*
 * Keeps one process-wide record of service slots, which a scoped object overlays and later puts
 * back.
 */
#include "platform/core/services.h"

namespace platform {

Services& services() {
  static Services in_use;
  return in_use;
}

// The whole record is copied before a slot changes, so nested objects must end in reverse order. A
// null slot in `replacement` leaves the one in use.
ServicesInPlace::ServicesInPlace(const Services& replacement) : previous_(services()) {
  Services& slots = services();
  if (replacement.files != nullptr) slots.files = replacement.files;
  if (replacement.display != nullptr) slots.display = replacement.display;
  if (replacement.keys != nullptr) slots.keys = replacement.keys;
  if (replacement.processes != nullptr) slots.processes = replacement.processes;
  if (replacement.printer != nullptr) slots.printer = replacement.printer;
  if (replacement.clock != nullptr) slots.clock = replacement.clock;
  if (replacement.pause != nullptr) slots.pause = replacement.pause;
}

ServicesInPlace::~ServicesInPlace() { services() = previous_; }

}  // namespace platform

// The clock the programs read today's date and the time from: the system's
// local clock, or a fake a test put in its place.
#pragma once

#include "platform/core/clock.h"

namespace runtime {

// The clock in use: the fake a test put in place, else the system's.
const platform::Clock& clock();

// Puts `fake` in place of the system's clock; null puts the system's back.
// The caller keeps `fake` alive while it is in use.
void use_clock(const platform::Clock* fake);

}  // namespace runtime

/*
 * Gives callers the system clock, or the replacement set through use_clock(), which is borrowed
 * and never deleted here.
 */
#include "runtime/services/clock_device.h"

namespace runtime {
namespace {

const platform::Clock* fake_clock = nullptr;

}  // namespace

const platform::Clock& clock() {
  static const platform::SystemClock system;
  return fake_clock != nullptr ? *fake_clock : system;
}

void use_clock(const platform::Clock* fake) { fake_clock = fake; }

}  // namespace runtime

/*
 * Reads the system time and sleeps, with either service replaceable through the services' record,
 * which is consulted at each call.
 */
#include "platform/core/clock.h"

#include <sys/time.h>

#include <cerrno>
#include <ctime>

#include "platform/core/services.h"

namespace platform {

LocalTime SystemClock::now() const {
  timeval now{};
  ::gettimeofday(&now, nullptr);
  std::tm local{};
  const std::time_t seconds = now.tv_sec;
  ::localtime_r(&seconds, &local);
  // tm_year counts from 1900 and tm_mon from 0. A hundredth is 10000 microseconds, so 999999 gives
  // 99.
  return LocalTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday,
                   local.tm_hour,        local.tm_min,     local.tm_sec,  static_cast<int>(now.tv_usec / 10000)};
}

void SystemPause::wait(std::chrono::microseconds duration) {
  const auto count = duration.count();
  if (count <= 0) return;
  // 1500000 microseconds become 1 second and 500000000 nanoseconds.
  timespec left{static_cast<time_t>(count / 1000000), static_cast<long>(count % 1000000) * 1000};
  // An interrupted sleep stores the time remaining in `left`, so the loop resumes the wait and
  // does not start it over.
  while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

const Clock& clock() {
  static const SystemClock system;
  return services().clock != nullptr ? *services().clock : system;
}

Pause& pause() {
  static SystemPause system;
  return services().pause != nullptr ? *services().pause : system;
}

}  // namespace platform

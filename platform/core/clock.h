// The local date and time, as the DOS date and time services gave them.
#pragma once

#include <chrono>

namespace platform {

struct LocalTime {
  int year = 1980;   // four digits
  int month = 1;     // 1-12
  int day = 1;       // 1-31
  int weekday = 2;   // 0 Sunday - 6 Saturday
  int hour = 0;      // 0-23
  int minute = 0;    // 0-59
  int second = 0;    // 0-59
  int hundredths = 0;  // 0-99
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalTime now() const = 0;
};

// The system's clock in the local time zone.
class SystemClock final : public Clock {
 public:
  LocalTime now() const override;
};

// Waiting a while, as a retry loop does between its attempts.
class Pause {
 public:
  virtual ~Pause() = default;
  virtual void wait(std::chrono::microseconds duration) = 0;
};

// Really waits (the thread sleeps), at least the duration given.
class SystemPause final : public Pause {
 public:
  void wait(std::chrono::microseconds duration) override;
};

// The clock in use: the system's, unless a test put another in the
// services' record (platform/core/services.h).
const Clock& clock();

// The pause retry loops wait with: the system's, unless a test put another
// in the services' record.
Pause& pause();

}  // namespace platform

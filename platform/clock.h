// The local date and time, as the DOS date and time services gave them.
#pragma once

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

// A clock that shows what the test set.
class FakeClock final : public Clock {
 public:
  explicit FakeClock(LocalTime time = {}) : time_(time) {}
  void set(LocalTime time) { time_ = time; }
  LocalTime now() const override { return time_; }

 private:
  LocalTime time_;
};

}  // namespace platform

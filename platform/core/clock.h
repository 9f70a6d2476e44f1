// The local date and time, as the DOS date and time services gave them.
#pragma once

#include <chrono>
#include <functional>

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

// Returns at once and adds up what was asked for; a test may run something
// at each wait (another program letting go of a lock, say).
class FakePause final : public Pause {
 public:
  void wait(std::chrono::microseconds duration) override {
    ++waits_;
    total_ += duration;
    if (on_wait_) on_wait_();
  }
  void set_on_wait(std::function<void()> hook) { on_wait_ = std::move(hook); }
  int waits() const { return waits_; }
  std::chrono::microseconds total() const { return total_; }

 private:
  int waits_ = 0;
  std::chrono::microseconds total_{0};
  std::function<void()> on_wait_;
};

}  // namespace platform

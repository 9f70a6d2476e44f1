// A clock and a pause for tests: time stands where the test set it, and
// waits return at once.
#pragma once

#include <chrono>
#include <functional>

#include "platform/core/clock.h"

namespace platform {

// A clock that shows what the test set.
class FakeClock final : public Clock {
 public:
  explicit FakeClock(LocalTime time = {}) : time_(time) {}
  void set(LocalTime time) { time_ = time; }
  LocalTime now() const override { return time_; }

 private:
  LocalTime time_;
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

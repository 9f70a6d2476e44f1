/*
 * Checks the system clock and pause against the C library and the steady clock, and the fakes
 * against the values a test gives them.
 */
#include "platform/core/clock.h"
#include "platform/testing/fake_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

namespace platform {
namespace {

TEST(SystemClock, GivesTheLocalDate) {
  std::time_t before = std::time(nullptr);
  const LocalTime now = SystemClock().now();
  std::tm local{};
  ::localtime_r(&before, &local);
  // tm_year counts from 1900 and tm_mon from 0, so both need an offset.
  EXPECT_EQ(now.year, local.tm_year + 1900);
  EXPECT_EQ(now.month, local.tm_mon + 1);
  // The clock runs on between the two readings, so day and hundredths are only held to their
  // ranges.
  EXPECT_GE(now.day, 1);
  EXPECT_LE(now.day, 31);
  EXPECT_GE(now.hundredths, 0);
  EXPECT_LE(now.hundredths, 99);
}

TEST(FakeClock, ShowsWhatWasSet) {
  FakeClock clock(LocalTime{1991, 6, 14, 5, 9, 30, 0, 0});
  EXPECT_EQ(clock.now().year, 1991);
  clock.set(LocalTime{2024, 2, 29, 4, 23, 59, 59, 99});
  EXPECT_EQ(clock.now().day, 29);
}

TEST(SystemPause, WaitsAtLeastTheTimeAskedFor) {
  // The steady clock is not moved when the system time is set. There is no upper bound, as a wait
  // may overrun on a busy machine.
  const auto before = std::chrono::steady_clock::now();
  SystemPause().wait(std::chrono::milliseconds(5));
  EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(5));
}

TEST(FakePause, AddsUpTheWaitsAndRunsTheHookAtEach) {
  FakePause pause;
  int hooked = 0;
  pause.set_on_wait([&] { ++hooked; });
  pause.wait(std::chrono::milliseconds(4));
  pause.wait(std::chrono::microseconds(500));
  EXPECT_EQ(pause.waits(), 2);
  // 4 ms are 4000 microseconds, and 500 more make 4500.
  EXPECT_EQ(pause.total(), std::chrono::microseconds(4500));
  EXPECT_EQ(hooked, 2);
}

}  // namespace
}  // namespace platform

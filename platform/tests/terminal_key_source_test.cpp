// The terminal key source read from a pipe standing in for the terminal:
// the escape delay, the wake hook, the no-wait test and a hang-up.
#include "platform/keys/terminal_key_source.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace platform {
namespace {

using namespace std::chrono_literals;

// A pipe plays the terminal: type() writes to one end and the key source reads the other.
// hang_up() closes the writing end and sets it to -1, so that TearDown does not close the same
// descriptor twice.
class TerminalKeySourceTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(::pipe(fds_), 0); }
  void TearDown() override {
    ::close(fds_[0]);
    if (fds_[1] >= 0) ::close(fds_[1]);
  }
  void type(std::string_view bytes) {
    ASSERT_EQ(::write(fds_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void hang_up() {
    ::close(fds_[1]);
    fds_[1] = -1;
  }
  int terminal() const { return fds_[0]; }

 private:
  int fds_[2] = {-1, -1};
};

TEST_F(TerminalKeySourceTest, LoneEscArrivesAsEscOnceTheInputPauses) {
  TerminalKeySource keys(terminal(), KeyDecoder{});
  type("\x1b");
  EXPECT_EQ(keys.wait_key(), (Key{27, 0x01}));
}

TEST_F(TerminalKeySourceTest, EscWithAKeyInTheSameBurstIsAlt) {
  TerminalKeySource keys(terminal(), KeyDecoder{});
  type("\x1bx");
  EXPECT_EQ(keys.wait_key(), (Key{0, 0x2D}));
}

TEST_F(TerminalKeySourceTest, RestOfASequenceWithinTheDelayCompletesIt) {
  // The delay of 5 s is far longer than the thread's pause of 20 ms; if it ran out first, the Esc
  // would arrive as a key of its own.
  TerminalKeySource keys(terminal(), KeyDecoder{}, {}, {.escape_delay = 5s, .wake_interval = 100ms});
  type("\x1b");
  std::thread rest([this] {
    std::this_thread::sleep_for(20ms);
    type("[A");
  });
  EXPECT_EQ(keys.wait_key(), (Key{0, 0x48}));
  rest.join();
}

TEST_F(TerminalKeySourceTest, WakeHookRunsWhileWaiting) {
  int wakes = 0;
  TerminalKeySource keys(terminal(), KeyDecoder{}, {}, {.escape_delay = 25ms, .wake_interval = 5ms});
  keys.set_wake_hook([&] {
    // The pipe stays empty until the hook types, so wait_key returns only once the hook has run
    // three times, and the key ends the wait before a fourth.
    if (++wakes == 3) type("q");
  });
  EXPECT_EQ(keys.wait_key(), (Key{'q', 0x10}));
  EXPECT_EQ(wakes, 3);
}

extern "C" void ignore_signal(int) {}

TEST_F(TerminalKeySourceTest, SignalDuringTheWaitRunsTheWakeHook) {
  struct sigaction action {};
  struct sigaction before {};
  // The signal needs a handler, even an empty one: the default action of SIGUSR1 ends the process,
  // and an ignored signal interrupts no wait.
  action.sa_handler = ignore_signal;
  sigemptyset(&action.sa_mask);
  ASSERT_EQ(sigaction(SIGUSR1, &action, &before), 0);

  bool woken = false;
  // With 60 s between wakes, only the signal can run the hook this early.
  TerminalKeySource keys(terminal(), KeyDecoder{}, {}, {.escape_delay = 25ms, .wake_interval = 60s});
  keys.set_wake_hook([&] {
    woken = true;
    type("z");
  });
  // The signal is aimed at the waiting thread; one sent to the process could be handled in the
  // other thread and leave the wait undisturbed.
  const pthread_t waiter = pthread_self();
  std::thread signaller([waiter] {
    std::this_thread::sleep_for(30ms);
    pthread_kill(waiter, SIGUSR1);
  });
  EXPECT_EQ(keys.wait_key(), (Key{'z', 0x2C}));
  EXPECT_TRUE(woken);
  signaller.join();
  sigaction(SIGUSR1, &before, nullptr);
}

TEST_F(TerminalKeySourceTest, KeyWaitingTellsWithoutTakingTheKey) {
  TerminalKeySource keys(terminal(), KeyDecoder{});
  EXPECT_FALSE(keys.key_waiting());
  type("a\x1b");
  EXPECT_TRUE(keys.key_waiting());
  EXPECT_TRUE(keys.key_waiting());
  EXPECT_EQ(keys.wait_key(), (Key{'a', 0x1E}));
  EXPECT_TRUE(keys.key_waiting()) << "an Esc alone is a key once the delay passes";
  EXPECT_EQ(keys.wait_key(), (Key{27, 0x01}));
  EXPECT_FALSE(keys.key_waiting());
}

TEST_F(TerminalKeySourceTest, DroppedInputIsNoWaitingKey) {
  TerminalKeySource keys(terminal(), KeyDecoder{});
  type("\x1b[I");
  EXPECT_FALSE(keys.key_waiting());
}

TEST_F(TerminalKeySourceTest, HangUpEndsTheKeysAfterWhatWasTyped) {
  TerminalKeySource keys(terminal(), KeyDecoder{});
  type("k\x1b");
  hang_up();
  EXPECT_EQ(keys.wait_key(), (Key{'k', 0x25}));
  EXPECT_EQ(keys.wait_key(), (Key{27, 0x01}));
  EXPECT_EQ(keys.wait_key(), std::nullopt);
}

}  // namespace
}  // namespace platform

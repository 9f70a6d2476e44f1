#include "platform/devices/progress_bar.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/testing/terminal_line.h"

namespace platform {
namespace {

TEST(ProgressLine, ShowsDoneOfAllTheRateAndTheTimeLeft) {
  struct Case {
    uint64_t done, all;
    double seconds;
    int width;
    const char* line;
  } cases[] = {
      {0, 1000, 0.0, 200, "load  [--------------------]  0 of 1,000  --/s  -- left"},
      {250000, 1000000, 2.5, 200, "load  [#####---------------]  250,000 of 1,000,000  100,000/s  0:08 left"},
      {1000000, 1000000, 10.0, 200, "load  [####################]  1,000,000 of 1,000,000  100,000/s  0:00 left"},
      {1, 10000, 1.0, 200, "load  [--------------------]  1 of 10,000  1/s  2:46:39 left"},
      {5, 0, 1.0, 200, "load  [####################]  0 of 0  --/s  -- left"},  // nothing to do is done
      {250000, 1000000, 2.5, 30, "load  [#####---------------]  "},
  };
  for (const Case& c : cases)
    EXPECT_EQ(progress_line("load", c.done, c.all, c.seconds, c.width), c.line) << c.done << " of " << c.all;
}

// What a pipe received, as one string.
class Pipe {
 public:
  Pipe() {
    EXPECT_EQ(::pipe(fds_), 0);
    ::fcntl(fds_[0], F_SETFL, O_NONBLOCK);
  }
  ~Pipe() {
    ::close(fds_[0]);
    ::close(fds_[1]);
  }
  int writer() const { return fds_[1]; }
  std::string received() {
    std::string all;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds_[0], buffer, sizeof buffer)) > 0;) all.append(buffer, size_t(n));
    return all;
  }

 private:
  int fds_[2] = {-1, -1};
};

using platform::testing::line_shown;

TEST(ProgressBar, IsDrawnOnATerminalAndErasedAtTheEnd) {
  Pipe pipe;
  double now = 100.0;
  std::string drawn, erased;
  {
    ProgressBar bar("check", pipe.writer(), true, 80, [&] { return now; });
    bar.update(10, 100);  // at once: too soon to draw anything
    EXPECT_EQ(pipe.received(), "");
    now += 0.5;
    bar.update(50, 100);
    drawn = pipe.received();
    EXPECT_EQ(drawn.front(), '\r');
    EXPECT_EQ(drawn.find('\n'), std::string::npos) << "one line, never a new one";
    EXPECT_EQ(line_shown(drawn), "check  [##########----------]  50 of 100  100/s  0:01 left");
    now += 0.01;
    bar.update(51, 100);  // within a tenth of a second: not drawn again
    EXPECT_EQ(pipe.received(), "");
    now = 110.0;
    bar.update(100, 100);
    drawn += pipe.received();
    EXPECT_EQ(line_shown(drawn), "check  [####################]  100 of 100  10/s  0:00 left");
    bar.finish();
    erased = drawn + pipe.received();
  }
  EXPECT_EQ(line_shown(erased), "") << "the finished bar leaves a blank line";
  EXPECT_EQ(erased.back(), '\r') << "the cursor back at the line's start";
  EXPECT_EQ(pipe.received(), "") << "finished once";
}

TEST(ProgressBar, AShorterLineLeavesNothingOfTheLongerOne) {
  Pipe pipe;
  double now = 0;
  ProgressBar bar("pack", pipe.writer(), true, 200, [&] { return now; });
  now = 1;
  bar.update(1, 10000000);  // a long time left: "h:mm:ss"
  now = 2;
  bar.update(9999999, 10000000);
  EXPECT_EQ(line_shown(pipe.received()), "pack  [###################-]  9,999,999 of 10,000,000  4,999,999/s  0:01 left");
}

TEST(ProgressBar, StaysWithinTheTerminalsWidth) {
  Pipe pipe;
  double now = 0;
  ProgressBar bar("index", pipe.writer(), true, 40, [&] { return now; });
  now = 1;
  bar.update(500, 1000);
  EXPECT_EQ(line_shown(pipe.received()).size(), 39u);
}

TEST(ProgressBar, WritesNothingWhereTheOutputIsNoTerminal) {
  Pipe pipe;
  double now = 0;
  {
    ProgressBar bar("load", pipe.writer(), false, 80, [&] { return now; });
    for (int k = 1; k <= 10; ++k) {
      now += 1;
      bar.update(uint64_t(k), 10);
    }
  }
  EXPECT_EQ(pipe.received(), "");
  EXPECT_FALSE(is_terminal(pipe.writer()));
}

TEST(ProgressBar, ShortWorkShowsNothing) {
  Pipe pipe;
  double now = 0;
  {
    ProgressBar bar("load", pipe.writer(), true, 80, [&] { return now; });
    for (int k = 1; k <= 10; ++k) {
      now += 0.001;
      bar.update(uint64_t(k), 10);
    }
  }
  EXPECT_EQ(pipe.received(), "");
}

TEST(ProgressBar, TellsATerminalFromAPipe) {
  int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  int terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  winsize size{};
  size.ws_row = 24;
  size.ws_col = 132;
  ::ioctl(terminal, TIOCSWINSZ, &size);
  EXPECT_TRUE(is_terminal(terminal));
  EXPECT_EQ(terminal_columns(terminal), 132);
  Pipe pipe;
  EXPECT_FALSE(is_terminal(pipe.writer()));
  EXPECT_EQ(terminal_columns(pipe.writer()), 80);
  ::close(terminal);
  ::close(master);
}

}  // namespace
}  // namespace platform

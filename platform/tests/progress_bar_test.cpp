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
    double per_second;
    int width;
    const char* line;
  } cases[] = {
      {0, 1000, 0, 200, "load  [--------------------]  0 of 1,000  --/s  -- left"},
      {250000, 1000000, 100000, 200, "load  [#####---------------]  250,000 of 1,000,000  100,000/s  0:08 left"},
      {1000000, 1000000, 100000, 200, "load  [####################]  1,000,000 of 1,000,000  100,000/s  0:00 left"},
      {1, 10000, 1, 200, "load  [--------------------]  1 of 10,000  1/s  2:46:39 left"},
      {5, 0, 0, 200, "load  [####################]  0 of 0  --/s  -- left"},  // nothing to do is done
      // Too narrow for the label and the rate: the count shortened, the time left whole.
      {250000, 1000000, 100000, 30, "250,000/1,000,000  0:08 left"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(progress_line("load", {}, c.done, c.all, c.per_second, c.width), c.line) << c.done << " of " << c.all;
}

// A pass is named by the command, the file's place among the command's
// files, the file and what is counted; a line too wide for the terminal
// gives up the file's directory, the bar, then the label, and only then the
// rate and the count, never the time left.
TEST(ProgressLine, NamesThePassAndFitsByShorteningTheLabel) {
  const ProgressPass keys{"/srv/recipes/RECIPES2.NTX", "keys", 2, 3};
  const ProgressPass far{"/home/somebody/a/rather/long/folder/of/recipes/RECIPES2.NTX", "records", 2, 3};
  struct Case {
    const char* command;
    ProgressPass pass;
    uint64_t done, all;
    double per_second;
    int width;
    const char* line;
  } cases[] = {
      {"reindex", keys, 300000, 1000000, 9800, 200,
       "reindex 2/3 /srv/recipes/RECIPES2.NTX keys  [######--------------]  300,000 of 1,000,000  9,800/s  1:12 left"},
      {"reindex", keys, 300000, 1000000, 9800, 79, "reindex 2/3 RECIPES2.NTX keys  300,000 of 1,000,000  9,800/s  1:12 left"},
      {"reindex", far, 999999, 1000000, 3, 79,
       "reindex 2/3 RECIPES2.NTX records  [####-]  999,999 of 1,000,000  3/s  0:01 left"},
      {"reindex", keys, 300000, 1000000, 0, 79,
       "reindex 2/3 RECIPES2.NTX keys  [##-------]  300,000 of 1,000,000  --/s  -- left"},
      {"load", {"rows.tsv", "rows", 1, 7}, 123456789, 987654321, 1234567, 79,
       "load 1/7 rows.tsv rows  123,456,789 of 987,654,321  1,234,567/s  11:41 left"},
      {"index", {"/srv/recipes/BYKIND.NTX", "keys", 1, 1}, 5, 10, 1, 90,  // one file: no place
       "index /srv/recipes/BYKIND.NTX keys  [##########----------]  5 of 10  1/s  0:05 left"},
      {"reindex", {"/srv/RECIPES2.NTX", "keys", 2, 3}, 300000, 1000000, 1234567, 63,
       "2/3 ...2.NTX keys  300,000 of 1,000,000  1,234,567/s  0:01 left"},
      {"reindex", {"/srv/RECIPES2.NTX", "keys", 2, 3}, 300000, 1000000, 1234567, 52,
       "2/3  300,000 of 1,000,000  1,234,567/s  0:01 left"},
      {"reindex", keys, 300000, 1000000, 9800, 40, "300,000 of 1,000,000  9,800/s  1:12 left"},
      {"reindex", keys, 300000, 1000000, 9800, 30, "300,000/1,000,000  1:12 left"},
      {"reindex", keys, 300000, 1000000, 9800, 12, "1:12 left"},
  };
  for (const Case& c : cases) {
    const std::string line = progress_line(c.command, c.pass, c.done, c.all, c.per_second, c.width);
    EXPECT_EQ(line, c.line) << c.width;
    EXPECT_LE(line.size(), size_t(c.width));
  }
}

// What a pipe received, as one string.
class Pipe {
 public:
  // The reading end does not block. The writing end stays open in this same process, so a blocking
  // read of an empty pipe would wait forever.
  Pipe() {
    EXPECT_EQ(::pipe(fds_), 0);
    ::fcntl(fds_[0], F_SETFL, O_NONBLOCK);
  }
  ~Pipe() {
    ::close(fds_[0]);
    ::close(fds_[1]);
  }
  int writer() const { return fds_[1]; }
  // Empties the pipe, so each call returns only what was written since the one before. The loop
  // ends when read gives -1 because nothing is waiting.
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

// The pipe as the bar's terminal (or not), `columns` wide, its clock `now`.
ProgressOutput on(Pipe& pipe, bool terminal, int columns, const double& now) {
  return ProgressOutput{pipe.writer(), terminal, columns, [&now] { return now; }};
}

TEST(ProgressBar, IsDrawnOnATerminalAndErasedAtTheEnd) {
  Pipe pipe;
  double now = 100.0;
  std::string drawn, erased;
  {
    ProgressBar bar("check", on(pipe, true, 80, now));
    bar.update(10, 100);  // at once: too soon to draw anything; the pass starts here
    EXPECT_EQ(pipe.received(), "");
    now += 0.5;
    bar.update(50, 100);
    drawn = pipe.received();
    EXPECT_EQ(drawn.front(), '\r');
    EXPECT_EQ(drawn.find('\n'), std::string::npos) << "one line, never a new one";
    EXPECT_EQ(line_shown(drawn), "check  [##########----------]  50 of 100  80/s  0:01 left");
    now += 0.01;
    bar.update(51, 100);  // within a tenth of a second: not drawn again
    EXPECT_EQ(pipe.received(), "");
    now = 110.0;
    bar.update(100, 100);
    drawn += pipe.received();
    EXPECT_EQ(line_shown(drawn), "check  [####################]  100 of 100  9/s  0:00 left");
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
  ProgressBar bar("pack", on(pipe, true, 200, now));
  now = 0.5;
  bar.update(0, 10000000);
  now = 1.5;
  bar.update(1, 10000000);  // a long time left: "h:mm:ss"
  EXPECT_NE(line_shown(pipe.received()).find("  1/s  2777:46:39 left"), std::string::npos);
  now = 2.5;
  bar.update(9999999, 10000000);
  EXPECT_EQ(line_shown(pipe.received()), "pack  [###################-]  9,999,999 of 10,000,000  4,999,999/s  0:01 left");
}

// Each pass is measured from its own start: after a slow first pass, the
// second's rate and time left are its own, not the whole command's.
TEST(ProgressBar, EachPassHasItsOwnRateAndTimeLeft) {
  Pipe pipe;
  double now = 0;
  ProgressBar bar("reindex", on(pipe, true, 100, now));
  const ProgressPass first{"T1.NTX", "records", 1, 2}, second{"T2.NTX", "records", 2, 2};
  for (uint64_t done = 0; done <= 1000; done += 100, now += 1) bar.update(first, done, 1000);  // 100 a second
  EXPECT_EQ(line_shown(pipe.received()), "reindex 1/2 T1.NTX records  [####################]  1,000 of 1,000  100/s  0:00 left");
  bar.update(second, 0, 1000);
  now += 2;
  bar.update(second, 500, 1000);  // 250 a second
  EXPECT_EQ(line_shown(pipe.received()), "reindex 2/2 T2.NTX records  [##########----------]  500 of 1,000  250/s  0:02 left");
  // A pass told the first time with some done already counts from there.
  bar.update(first, 600, 1000);
  now += 1;
  bar.update(first, 700, 1000);
  EXPECT_EQ(line_shown(pipe.received()), "reindex 1/2 T1.NTX records  [##############------]  700 of 1,000  100/s  0:03 left");
}

TEST(ProgressBar, StaysWithinTheTerminalsWidth) {
  Pipe pipe;
  double now = 0;
  ProgressBar bar("index", on(pipe, true, 40, now));
  bar.update({"/a/folder/of/recipes/RECIPES2.NTX", "keys", 1, 1}, 0, 1000);
  now = 1;
  bar.update({"/a/folder/of/recipes/RECIPES2.NTX", "keys", 1, 1}, 500, 1000);
  EXPECT_EQ(line_shown(pipe.received()), "keys  500 of 1,000  500/s  0:01 left");
}

TEST(ProgressBar, WritesNothingWhereTheOutputIsNoTerminal) {
  Pipe pipe;
  double now = 0;
  {
    ProgressBar bar("load", on(pipe, false, 80, now));
    for (int k = 1; k <= 10; ++k) {
      now += 1;
      bar.update(uint64_t(k), 10);
    }
  }
  {
    ProgressBar unwanted("load", on(pipe, true, 80, now), false);  // work of no known size
    for (int k = 1; k <= 10; ++k) {
      now += 1;
      unwanted.update(uint64_t(k), 10);
    }
  }
  EXPECT_EQ(pipe.received(), "");
  EXPECT_FALSE(is_terminal(pipe.writer()));
}

TEST(ProgressBar, ShortWorkShowsNothing) {
  Pipe pipe;
  double now = 0;
  {
    ProgressBar bar("load", on(pipe, true, 80, now));
    for (int k = 1; k <= 10; ++k) {
      now += 0.001;
      bar.update(uint64_t(k), 10);
    }
  }
  EXPECT_EQ(pipe.received(), "");
}

TEST(ProgressBar, TellsATerminalFromAPipe) {
  // O_NOCTTY keeps the new terminal from becoming the controlling terminal of the test program.
  // grantpt and unlockpt must both come before the other side is opened.
  int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  int terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  winsize size{};
  size.ws_row = 24;
  // Differs from 80, the answer for a descriptor without a terminal, so the two cannot be
  // confused.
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

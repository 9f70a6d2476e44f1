/*
 * Sends command lines through DO_CMD and checks the argument list that reaches the process layer,
 * the screen while the child has the terminal, what is put back afterwards and the value returned.
 * The fixture draws a window and installs a process double that calls back between release and
 * reclaim, so a test can sample the screen at the moment a child would run. Tests that need a
 * failing start or a real shell replace that double in their own body, after SetUp has run.
 */
#include "platform/core/services.h"
#include "runtime/services/dos_command.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/testing/test_files.h"
#include "runtime/services/program_services.h"
#include "screen/core/drawing.h"
#include "screen/core/screen_state.h"
#include "screen/core/window_stack.h"
#include "runtime/testing/services_fixture.h"

namespace runtime::testing {
namespace {

using platform::testing::InDirectory;
using platform::testing::make_directory;
using platform::testing::ScratchDirectory;

// Processes whose child runs `during` while it holds the terminal, and
// gives `status`.
class WatchedProcesses final : public platform::Processes {
 public:
  platform::Error replace_with(const std::string&, const platform::TerminalHandover&) override {
    return platform::Error{0, "not used"};
  }
  // Keeps the order of a real run: release the terminal, run the child, reclaim it. `during` sits
  // between the two, so it sees what the child would find. No process is started.
  platform::Result<int> run(const std::vector<std::string>& argv, const platform::TerminalHandover& handover) override {
    runs.push_back(argv);
    handover.release();
    if (during) during();
    handover.reclaim();
    return status;
  }

  // May stay empty; run() checks it before calling.
  std::function<void()> during;
  int status = 0;
  std::vector<std::vector<std::string>> runs;
};

class DoCmdTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    // Set after the base SetUp, so that nothing installed there takes the double's place.
    platform::services().processes = &watched;
    // The window starts at 1,1 and the display counts from 0, so window row 4, column 3 is read
    // back in the tests as row 3, column 2.
    CREATE_W(1, 1, 23, 80);
    DISP_W(4, 3, 2, "the menu");
    CURSOR(1);
    FLUSHSCR();
  }

  WatchedProcesses watched;
  // DO_CMD takes its shell from COMSPEC; a fixed value makes the first argument predictable.
  ScopedVariable comspec{"COMSPEC", "/bin/sh"};
};

TEST_F(DoCmdTest, RunsTheFormattedLineThroughTheShellAndGivesItsResult) {
  watched.status = 7;
  EXPECT_EQ(DO_CMD("copy %s %d", "grocery.lst", 5), 7);
  ASSERT_EQ(watched.runs.size(), 1u);
  EXPECT_EQ(watched.runs[0], (std::vector<std::string>{"/bin/sh", "-c", "copy grocery.lst 5"}));
}

TEST_F(DoCmdTest, CommandGetsAClearedScreenAndTheWindowsAreRepaintedAfter) {
  std::string row_during;
  int releases_during = 0;
  watched.during = [&] {
    row_during = screen_text(3);
    releases_during = display->releases();
  };
  // SetUp has already painted, so the counts are cleared to leave DO_CMD's own.
  display->reset_counts();
  DO_CMD("command");
  // This row held the menu text before the call; 80 blanks show that it was cleared by the time
  // the child ran.
  EXPECT_EQ(row_during, std::string(80, ' '));
  EXPECT_EQ(releases_during, 1) << "the terminal was lent to the command";
  EXPECT_EQ(display->reclaims(), 1);
  EXPECT_GE(display->forgets(), 1) << "the terminal is repainted whole";
  EXPECT_EQ(screen_text(3, 2, 8), "the menu");
  EXPECT_EQ(display->attribute_at(3, 2), COLOUR[2]);
  EXPECT_EQ(platform::video_state().cursor_shape, 0x010D) << "the cursor state before the command is back";
}

TEST_F(DoCmdTest, InteractiveShellLineStartsTheShellAlone) {
  // Neither the case nor the blanks around the word matter. It gives the shell with no `-c`, so
  // that it reads from the terminal.
  DO_CMD(" COMMAND ");
  ASSERT_EQ(watched.runs.size(), 1u);
  EXPECT_EQ(watched.runs[0], (std::vector<std::string>{"/bin/sh"}));
}

TEST_F(DoCmdTest, CurrentDirectoryIsPutBack) {
  ScratchDirectory scratch;
  InDirectory here(scratch.path());
  // The double starts no child, so this moves the test process itself, and DO_CMD has to bring it
  // back.
  watched.during = [] { ASSERT_EQ(::chdir("/"), 0); };
  DO_CMD("cd /");
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(scratch.path()));
}

TEST_F(DoCmdTest, UnreadableDirectoryIsToldAndTheCommandStillRuns) {
  ScratchDirectory scratch;
  make_directory(scratch / "gone");
  InDirectory here(scratch / "gone");
  // Removed after it was entered: the process then stands in a directory whose path can't be asked
  // for.
  std::filesystem::remove(scratch / "gone");
  std::string message;
  keep_row_at_each_wait(23, &message);
  keys->push_bytes("\r");
  watched.status = 3;
  EXPECT_EQ(DO_CMD("ls"), 3);
  EXPECT_EQ(message.substr(0, 31), " Change Working Directory Error");
  EXPECT_EQ(watched.runs.size(), 1u);
}

TEST_F(DoCmdTest, LineIsCutAt125Characters) {
  DO_CMD("echo %s", std::string(200, 'z').c_str());
  ASSERT_EQ(watched.runs.size(), 1u);
  // The formatted line would be 205 characters; "echo " takes 5 of the 125, which leaves 120 of
  // the 200.
  EXPECT_EQ(watched.runs[0][2], "echo " + std::string(120, 'z'));
}

TEST_F(DoCmdTest, ShellThatCannotStartGivesMinusOneAndRepaints) {
  platform::services().processes = &processes;
  processes.queue_run_result(platform::Error{ENOENT, "no shell"});
  std::string seen;
  keep_row_at_each_wait(23, &seen);
  keys->push_bytes("\r");
  EXPECT_EQ(DO_CMD("echo"), -1);
  EXPECT_EQ(seen.substr(0, 26), " Command not run: no shell");
  FLUSHSCR();
  EXPECT_EQ(screen_text(3, 2, 8), "the menu");
}

TEST_F(DoCmdTest, RealShellGivesTheExitStatus) {
  // With no double set, the system's own processes are used and /bin/sh really runs.
  platform::services().processes = nullptr;
  EXPECT_EQ(DO_CMD("exit %d", 4), 4);
  EXPECT_EQ(screen_text(3, 2, 8), "the menu");
}

// The command interpreter that cannot start is told, as DOS told a missing
// one, and the screen is the program's again.
TEST_F(DoCmdTest, AnInterpreterThatCannotStartIsToldOnTheMessageLine) {
  platform::services().processes = nullptr;  // the system's: the interpreter is looked for
  ScopedVariable missing{"COMSPEC", "/nonexistent/shell"};
  std::string seen;
  keep_row_at_each_wait(23, &seen);
  keys->push_bytes("\r");
  EXPECT_EQ(DO_CMD("command"), -1);
  // The message fills 56 columns; the four blanks show that nothing follows the path.
  EXPECT_EQ(seen.substr(0, 60), " Command not run: cannot find program /nonexistent/shell    ");
  EXPECT_EQ(keys->remaining(), 0u) << "it waited for Enter";
  FLUSHSCR();
  EXPECT_EQ(screen_text(3, 2, 8), "the menu");
}

}  // namespace
}  // namespace runtime::testing

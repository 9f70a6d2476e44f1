/*
 * Checks which program CHAIN picks and what state it leaves, using small scripts in a scratch
 * directory. Where only the path or the state matters, the fake processes throw
 * platform::ProgramReplaced instead of replacing the test, so the test can go on and look. Where
 * the program really ends, CHAIN runs in a death-test child, judged by its exit code and what it
 * wrote to the standard error stream.
 */
#include "platform/core/services.h"
#include "runtime/services/chaining.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/testing/test_files.h"
#include "platform/video/video.h"
#include "runtime/services/program_services.h"
#include "runtime/services/record_files.h"
#include "screen/core/drawing.h"
#include "screen/core/screen_state.h"
#include "screen/core/window_stack.h"
#include "runtime/testing/services_fixture.h"

namespace runtime::testing {
namespace {

using platform::testing::InDirectory;
using platform::testing::make_directory;
using platform::testing::ScratchDirectory;
using platform::testing::write_file;
using platform::testing::write_script;

// Each test starts with VORNEX naming the scratch directory and a menu drawn on the screen, so
// that a kept picture can be told from a cleared one.
class ChainTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    make_directory(programs / "bin");
    write_script(programs / "shop", "exit 0\n");
    write_script(programs / "dishbook.exe", "exit 0\n");
    write_script(programs / "bin/pantrix", "exit 0\n");
    write_file(programs / "data.rec", std::string(12, 'r'));
    CREATE_W(1, 1, 23, 80);
    DISP_W(3, 3, 1, "the menu");
    FLUSHSCR();
  }

  // CHAIN as far as the replacement: the path that replaced this program.
  std::string chained_path(const char* variable, const char* program) {
    try {
      CHAIN(variable, program);
    } catch (const platform::ProgramReplaced& replaced) {
      return replaced.path;
    }
    // Reached only if CHAIN comes back without a replacement; the empty path then fails the
    // caller's comparison as well.
    ADD_FAILURE() << "CHAIN returned";
    return "";
  }

  // The order of these members matters: both variables are built from programs, and they are
  // restored before the directory object is destroyed.
  ScratchDirectory programs;
  // PATH holds nothing but this one directory, so the machine's own programs cannot be found by
  // accident.
  ScopedVariable path{"PATH", programs / "bin"};
  ScopedVariable vornex{"VORNEX", programs.path()};
};

TEST_F(ChainTest, FindsTheProgramInTheDirectoryTheVariableNames) {
  EXPECT_EQ(chained_path("VORNEX", "shop"), programs / "shop");
  EXPECT_EQ(processes.replacements().size(), 1u);
}

TEST_F(ChainTest, VariableNameIsUpperCased) {
  EXPECT_EQ(chained_path("vornex", "shop"), programs / "shop");
}

TEST_F(ChainTest, UpperCaseNameFindsALowerCaseProgramAndExeIsTried) {
  EXPECT_EQ(chained_path("VORNEX", "SHOP"), programs / "shop");
  // No file is called plain "dishbook", so this succeeds only when ".exe" is added and case is
  // ignored.
  EXPECT_EQ(chained_path("VORNEX", "DishBook"), programs / "dishbook.exe");
}

TEST_F(ChainTest, WithoutTheVariableSearchesTheCurrentDirectoryThenPath) {
  ScopedVariable unset("VORNEX", std::nullopt);
  // Asked before the scratch directory becomes current, so the match has to come from PATH.
  EXPECT_EQ(chained_path("VORNEX", "PANTRIX"), programs / "bin/pantrix");
  InDirectory here(programs.path());
  EXPECT_EQ(chained_path("VORNEX", "shop"), "./shop");
  EXPECT_EQ(chained_path("", "shop"), "./shop") << "no variable named at all";
}

TEST_F(ChainTest, NameBeginningWithSlashIgnoresTheDirectory) {
  ScratchDirectory elsewhere;
  write_script(elsewhere / "shop", "exit 0\n");
  // Both directories hold a "shop", so joining the name to VORNEX's directory would not give the
  // expected path.
  EXPECT_EQ(chained_path("VORNEX", (elsewhere / "shop").c_str()), elsewhere / "shop");
}

TEST_F(ChainTest, DriveLetterInTheVariableIsMapped) {
  ScratchDirectory drive;
  make_directory(drive / "recipes");
  write_script(drive / "recipes/shop", "exit 0\n");
  ScopedVariable drive_c("SUITE_DRIVE_C", drive.path());
  ScopedVariable dos_style("VORNEX", "C:\\RECIPES");
  // Drive C stands for the scratch drive, so "C:\RECIPES" leads to its "recipes" directory despite
  // the difference in case.
  EXPECT_EQ(chained_path("VORNEX", "shop"), drive / "recipes/shop");
}

TEST_F(ChainTest, RecordFilesAreClosedAndTheTerminalIsHandedBackWithTheStartCursor) {
  std::int16_t handle = -1;
  // Mode 1 needs an existing file; the 12 bytes written in SetUp make two records of length 6.
  ASSERT_GE(OPENF((programs / "data.rec").c_str(), 1, 6, &handle), 0);
  const int releases = display->releases();
  chained_path("VORNEX", "shop");
  EXPECT_EQ(runtime::record_file(handle), nullptr) << "the record file is closed";
  EXPECT_EQ(display->releases(), releases + 1);
  EXPECT_EQ(platform::video_state().cursor_shape, _CURSORG);
  // Window positions count from 1 and screen_text from 0, so the text drawn at row 3, column 3 is
  // read at 2, 2.
  EXPECT_EQ(screen_text(2, 2, 8), "the menu") << "the windows stay on the screen";
}

// What the end of a chain leaves, told on the error stream as the program
// ends: whether the record file is closed and the screen blank.
int record_handle = -1;
// Kept outside the test because std::atexit takes a plain function without arguments, which cannot
// reach the fixture.
platform::HeadlessDisplay* ending_display = nullptr;

void tell_how_the_program_ended() {
  const bool closed = runtime::record_file(static_cast<std::int16_t>(record_handle)) == nullptr;
  const bool blank = ending_display->row_text(2) == std::string(80, ' ');
  std::fprintf(stderr, "%s, %s\n", closed ? "files closed" : "files open", blank ? "screen reset" : "screen kept");
}

TEST_F(ChainTest, EmptyNameEndsTheProgramWithExitCodeZero) {
  ending_display = display;
  // The braces run in the child, so the exit handler is registered there alone. The file is opened
  // twice to fill two slots, handles 5 and 6 in an empty table, and the handler looks at the
  // second.
  EXPECT_EXIT(
      {
        OPENF((programs / "data.rec").c_str(), 1, 6, nullptr);
        record_handle = OPENF((programs / "data.rec").c_str(), 1, 6, nullptr);
        std::atexit(&tell_how_the_program_ended);
        CHAIN("VORNEX", "");
      },
      ::testing::ExitedWithCode(0), "^files closed, screen reset\n$");
  EXPECT_TRUE(processes.replacements().empty());
}

TEST_F(ChainTest, FailedStartShowsTheMessageWithThePathAndEndsWithExitCodeZero) {
  show_row_at_each_wait(23);
  // Escape does not end the wait and Enter does, so there are two waits and the pattern expects
  // the row twice.
  keys->push_bytes("\x1b");
  keys->push_bytes("\r");
  // The script exists and is found, so the failure comes from the start itself and not from the
  // search.
  processes.fail_next_replacement(platform::Error{ENOEXEC, "not a program"});
  EXPECT_EXIT(CHAIN("VORNEX", "SHOP"), ::testing::ExitedWithCode(0),
              "\\[ Can't execute " + programs / "shop" + " +CR to Continue \\]\n"
              "\\[ Can't execute " + programs / "shop" + " +CR to Continue \\]\n$");
}

TEST_F(ChainTest, MissingProgramShowsThePathAsNamed) {
  show_row_at_each_wait(23);
  keys->push_bytes("\r");
  // Nothing called "recipes" exists here, so the message shows the variable's directory joined to
  // the name as given; the single Enter means one wait and one row.
  EXPECT_EXIT(CHAIN("VORNEX", "recipes"), ::testing::ExitedWithCode(0),
              "^\\[ Can't execute " + programs / "recipes" + " +CR to Continue \\]\n$");
}

TEST_F(ChainTest, RealProgramReplacesThisOneWithItsPathAsOnlyArgument) {
  write_script(programs / "shop", "echo \"started $0 with $# arguments\" >&2\nexit 7\n");
  // With the fake taken out, the child is really replaced: the text and the exit code 7 can only
  // come from the script.
  platform::services().processes = nullptr;
  EXPECT_EXIT(CHAIN("VORNEX", "shop"), ::testing::ExitedWithCode(7),
              "^started " + programs / "shop" + " with 0 arguments\n$");
}

}  // namespace
}  // namespace runtime::testing

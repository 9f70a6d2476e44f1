// Real child programs and exec, through scripts in a scratch directory.
#include "platform/programs/system_processes.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/testing/fake_processes.h"
#include "platform/testing/test_files.h"

namespace platform {
namespace {

using platform::testing::read_file;
using platform::testing::ScratchDirectory;
using platform::testing::settings_with;
using platform::testing::write_script;

// Each test gets its own directory and event log. The directory is declared before processes_
// because the PATH is made from it. It comes first on that PATH so that the test's scripts are
// found before system programs; the system folders follow for tools such as sleep.
class ProcessesTest : public ::testing::Test {
 protected:
  TerminalHandover recording_handover() {
    // The callbacks write to this fixture's log, so its text shows both whether the terminal was
    // lent and in which order.
    return {[this] { events_ += "release;"; }, [this] { events_ += "reclaim;"; }};
  }
  ScratchDirectory dir_;
  std::string events_;
  SystemProcesses processes_{settings_with({{"PATH", dir_.path() + ":/usr/bin:/bin"}})};
};

TEST_F(ProcessesTest, ChildGetsItsArgumentsExactlyAndGivesItsExitStatus) {
  // The brackets make argument boundaries visible. "$HOME" and the quotes must arrive as written,
  // which they would not if a shell read the command line.
  write_script(dir_ / "editor", "for a in \"$@\"; do printf '[%s]' \"$a\"; done > \"$0.args\"; exit 7");
  const Result<int> status =
      processes_.run({"editor", "prochelp.txt", "two words", "$HOME", "'q'"}, recording_handover());
  ASSERT_TRUE(status.ok()) << status.error().reason;
  EXPECT_EQ(status.value(), 7);
  EXPECT_EQ(read_file(dir_ / "editor.args"), "[prochelp.txt][two words][$HOME]['q']");
  EXPECT_EQ(events_, "release;reclaim;");
}

TEST_F(ProcessesTest, ChildIsFoundAlongPathWithoutRegardToCase) {
  write_script(dir_ / "twrp", "exit 3");
  const Result<int> status = processes_.run({"TWRP"}, recording_handover());
  ASSERT_TRUE(status.ok()) << status.error().reason;
  EXPECT_EQ(status.value(), 3);
}

TEST_F(ProcessesTest, MissingChildIsAnErrorAndTheTerminalIsNotLent) {
  const Result<int> status = processes_.run({"no-such-editor"}, recording_handover());
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error().system_error, ENOENT);
  // The program is looked up before the terminal is released, so a missing one leaves no events.
  EXPECT_EQ(events_, "");
}

TEST_F(ProcessesTest, ChildEndedBySignalGives128PlusTheSignal) {
  write_script(dir_ / "crash", "kill -9 $$");
  const Result<int> status = processes_.run({"crash"}, recording_handover());
  ASSERT_TRUE(status.ok());
  // SIGKILL is 9, so the status is 137, following the shell's convention.
  EXPECT_EQ(status.value(), 128 + SIGKILL);
}

TEST_F(ProcessesTest, InterruptKeyDuringTheChildReachesOnlyTheChild) {
  // The script first interrupts its parent, this test program, which must survive, and then
  // itself. If the child had inherited an ignored SIGINT, it would go on to the last sleep and end
  // with 0 instead of 130.
  write_script(dir_ / "interrupted", "kill -INT $PPID; sleep 0.2; kill -INT $$; sleep 1");
  const Result<int> status = processes_.run({"interrupted"}, recording_handover());
  ASSERT_TRUE(status.ok());
  EXPECT_EQ(status.value(), 128 + SIGINT) << "this program lived on and saw the child end";
}

TEST_F(ProcessesTest, ReplaceWithRunsTheProgramInPlaceOfThisOne) {
  write_script(dir_ / "next", "echo \"$0 $#\" > \"$0.ran\"; exit 42");
  const std::string path = dir_ / "next";
  // A successful exec never returns, so it is tried in a forked child; otherwise it would replace
  // the test run. Status 42 can come only from the script, while 90 or 91 tells whether the
  // terminal had been released before a failed exec.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    bool released = false;
    processes_.replace_with(path, {[&] { released = true; }, {}});
    ::_exit(released ? 90 : 91);  // only reached when exec failed
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 42);
  EXPECT_EQ(read_file(dir_ / "next.ran"), path + " 0\n") << "its only argument is its own path";
}

TEST_F(ProcessesTest, FailedReplacementReclaimsTheTerminalAndSaysWhy) {
  const Error failure = processes_.replace_with(dir_ / "missing", recording_handover());
  EXPECT_EQ(failure.system_error, ENOENT);
  EXPECT_NE(failure.reason.find(dir_ / "missing"), std::string::npos);
  // Unlike run with a missing program, a replacement releases the terminal before it fails, so it
  // has to take it back.
  EXPECT_EQ(events_, "release;reclaim;");
}

TEST(FakeProcesses, RecordsRunsAndReplacements) {
  FakeProcesses fake;
  std::string events;
  const TerminalHandover handover{[&] { events += "r"; }, [&] { events += "c"; }};
  fake.queue_run_result(5);
  EXPECT_EQ(fake.run({"ed", "x"}, handover).value(), 5);
  // The queued 5 was used by the first run; with nothing queued, a run gives 0.
  EXPECT_EQ(fake.run({"ed"}, handover).value(), 0);
  EXPECT_EQ(fake.runs(), (std::vector<std::vector<std::string>>{{"ed", "x"}, {"ed"}}));
  // The exception stands for exec not returning, so code after the call is not reached in a test
  // either.
  EXPECT_THROW(fake.replace_with("/suite/shop", handover), ProgramReplaced);
  fake.fail_next_replacement(Error{ENOENT, "gone"});
  EXPECT_EQ(fake.replace_with("/suite/menu", handover).reason, "gone");
  EXPECT_EQ(fake.replacements(), (std::vector<std::string>{"/suite/shop", "/suite/menu"}));
  // Two runs give "rc" each, the successful replacement only "r" since nobody is left to reclaim,
  // and the failed one "rc".
  EXPECT_EQ(events, "rcrcrrc");
}

}  // namespace
}  // namespace platform

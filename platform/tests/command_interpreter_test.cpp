// The command interpreter: which shell, with which arguments, and a real
// run whose exit status comes back.
#include "platform/command/command_interpreter.h"

#include <gtest/gtest.h>

#include "platform/testing/fake_processes.h"
#include "platform/programs/system_processes.h"
#include "platform/testing/test_files.h"

namespace platform {
namespace {

using platform::testing::InDirectory;
using platform::testing::read_file;
using platform::testing::ScratchDirectory;
using platform::testing::settings_with;
using Argv = std::vector<std::string>;

// COMSPEC wins even when SHELL is set too, and /bin/sh is the fallback when neither is. The
// command line travels as one argument after -c, with its quotes, semicolon and $X untouched, so
// splitting and expansion are left to the shell.
TEST(CommandInterpreter, LineGoesToComspecElseShellElseBinShWithDashC) {
  struct Case {
    std::map<std::string, std::string, std::less<>> variables;
    std::string shell;
  };
  const Case cases[] = {
      {{{"COMSPEC", "/bin/dash"}, {"SHELL", "/bin/bash"}}, "/bin/dash"},
      {{{"SHELL", "/bin/bash"}}, "/bin/bash"},
      {{}, "/bin/sh"},
  };
  for (const Case& c : cases) {
    FakeProcesses processes;
    CommandInterpreter interpreter(processes, settings_with(c.variables));
    ASSERT_TRUE(interpreter.run("type /w > \"list\" ; echo $X", {}).ok());
    EXPECT_EQ(processes.runs(), (std::vector<Argv>{{c.shell, "-c", "type /w > \"list\" ; echo $X"}}));
  }
}

TEST(CommandInterpreter, BuiltinCommandsRunHereKeepingTheTerminal) {
  ScratchDirectory dir;
  InDirectory here(dir.path());
  // The order matters: the first two lines write list.txt in the scratch directory and the third
  // erases it. The spellings cover upper and mixed case, a leading blank and a redirection glued
  // to the command name. Deleting a file that does not exist still has to give a value and not an
  // error.
  for (const char* line : {"dir /w > list.txt", "DIR>list.txt", " Erase list.txt", "del nothing.txt", "LABEL Q:X"}) {
    FakeProcesses processes;
    CommandInterpreter interpreter(processes, settings_with({{"SHELL", "/bin/bash"}}));
    std::string events;
    const TerminalHandover handover{[&] { events += "release;"; }, [&] { events += "reclaim;"; }};
    ASSERT_TRUE(interpreter.run(line, handover).ok()) << line;
    // SHELL is set, so an empty list of runs shows that the line was handled without a child
    // process, and empty events show that neither handover callback was called.
    EXPECT_EQ(processes.runs(), std::vector<Argv>{}) << line;
    EXPECT_EQ(events, "") << line;
  }
}

TEST(CommandInterpreter, CommandStartsTheShellInteractively) {
  for (const char* line : {"command", "COMMAND", "  Command \t"}) {
    FakeProcesses processes;
    CommandInterpreter interpreter(processes, settings_with({{"SHELL", "/bin/bash"}}));
    ASSERT_TRUE(interpreter.run(line, {}).ok());
    EXPECT_EQ(processes.runs(), (std::vector<Argv>{{"/bin/bash"}})) << line;
  }
  // An argument after the word ends the interactive case: the whole line, "command" included, goes
  // to the shell behind -c.
  FakeProcesses processes;
  CommandInterpreter interpreter(processes, settings_with({{"SHELL", "/bin/bash"}}));
  ASSERT_TRUE(interpreter.run("command /c ver", {}).ok());
  EXPECT_EQ(processes.runs(), (std::vector<Argv>{{"/bin/bash", "-c", "command /c ver"}}));
}

TEST(CommandInterpreter, ResultIsTheExitStatusOrWhyTheShellDidNotStart) {
  FakeProcesses processes;
  // The queued results are used up in order, so the first run reports status 4 and the second
  // fails to start.
  processes.queue_run_result(4);
  processes.queue_run_result(Error{ENOENT, "cannot find program nosh"});
  CommandInterpreter interpreter(processes, settings_with({{"COMSPEC", "nosh"}}));
  EXPECT_EQ(interpreter.run("exit 4", {}).value(), 4);
  const Result<int> missing = interpreter.run("ls", {});
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().system_error, ENOENT);
}

TEST(CommandInterpreter, RealShellRunsTheLineAndLendsTheTerminal) {
  ScratchDirectory dir;
  SystemProcesses processes(settings_with({{"PATH", "/usr/bin:/bin"}}));
  CommandInterpreter interpreter(processes, settings_with({{"SHELL", "/bin/sh"}}));
  std::string events;
  const TerminalHandover handover{[&] { events += "release;"; }, [&] { events += "reclaim;"; }};
  // The single quotes keep the path one word for the shell. Status 3 comes from the last command,
  // so it shows that the shell went on past the echo.
  const Result<int> status = interpreter.run("echo made > '" + (dir / "out.txt") + "'; exit 3", handover);
  ASSERT_TRUE(status.ok()) << status.error().reason;
  EXPECT_EQ(status.value(), 3);
  EXPECT_EQ(read_file(dir / "out.txt"), "made\n");
  // The terminal is released once before the shell's run and reclaimed once after it; a swapped or
  // repeated call would change this string.
  EXPECT_EQ(events, "release;reclaim;");
}

}  // namespace
}  // namespace platform

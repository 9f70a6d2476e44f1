/*
 * Checks, in child processes, that ABORT_MESS calls the registered hook, writes the formatted
 * message to stderr and exits with code 1.
 */
#include "runtime/core/fatal_exit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

void hook_marks_stderr() { std::fputs("[terminal restored]", stderr); }

TEST(AbortMessDeathTest, RestoresFirstThenPrintsAndExitsWith1) {
  EXPECT_EXIT(
      {
        runtime::set_fatal_exit_hook(&hook_marks_stderr);
        ABORT_MESS("Window Stack %s", "Underflow");
      },
      ::testing::ExitedWithCode(1), "^\\[terminal restored\\]Window Stack Underflow\n$");
}

TEST(AbortMessDeathTest, MessageIsCutAt79Characters) {
  const std::string long_text(100, 'x');
  EXPECT_EXIT(ABORT_MESS("%s", long_text.c_str()), ::testing::ExitedWithCode(1),
              "^" + std::string(79, 'x') + "\n$");
}

TEST(AbortMessDeathTest, HookRunsOnceEvenIfItAbortsAgain) {
  // Static, because a lambda passed as a plain function pointer can't capture a local.
  static int runs = 0;
  EXPECT_EXIT(
      {
        runtime::set_fatal_exit_hook(+[] {
          ++runs;
          // The inner call ends the process, so "outer" isn't printed and the count stays at 1.
          std::fprintf(stderr, "[hook %d]", runs);
          ABORT_MESS("inner");
        });
        ABORT_MESS("outer");
      },
      ::testing::ExitedWithCode(1), "^\\[hook 1\\]inner\n$");
}

}  // namespace

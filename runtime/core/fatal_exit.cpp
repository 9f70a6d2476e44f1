/*
 * Ends the program on a fatal error: the message is formatted, the hook runs, then the text goes
 * out and both output streams are flushed before the exit.
 */
#include "runtime/core/fatal_exit.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace runtime {
namespace {

FatalExitHook fatal_exit_hook = nullptr;
bool hook_has_run = false;

}  // namespace

void set_fatal_exit_hook(FatalExitHook hook) { fatal_exit_hook = hook; }

void run_fatal_exit_hook() {
  if (hook_has_run || fatal_exit_hook == nullptr) return;
  // Set before the call, so that a hook which itself meets a fatal error is not entered again.
  hook_has_run = true;
  fatal_exit_hook();
}

}  // namespace runtime

void ABORT_MESS(const char* format, ...) {
  char message[80];  // 79 characters and the terminator
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(message, sizeof message, format, arguments);
  va_end(arguments);

  runtime::run_fatal_exit_hook();
  std::fputs(message, stderr);
  const std::size_t length = std::strlen(message);
  if (length == 0 || message[length - 1] != '\n') std::fputc('\n', stderr);
  std::fflush(stdout);
  std::fflush(stderr);
  std::exit(1);
}

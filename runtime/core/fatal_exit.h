// The fatal-error exit for impossible states.
#pragma once

// Writes the formatted message (at most 79 characters, a line end added when
// it has none) to the standard error stream and ends the program with exit
// code 1. Before the message the fatal-exit hook runs, so the terminal is
// already handed back when the message appears; the screen keeps its picture.
[[noreturn, gnu::format(printf, 1, 2)]] void ABORT_MESS(const char* format, ...);

namespace runtime {

// What runs before a fatal message: set by the screen library to hand the
// terminal back (this library may not depend on it). Null: nothing runs.
using FatalExitHook = void (*)();
void set_fatal_exit_hook(FatalExitHook hook);

// Runs the hook, at most once per program, however many fatal paths meet.
void run_fatal_exit_hook();

}  // namespace runtime

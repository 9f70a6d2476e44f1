// Starting a child process and collecting its end: the one place that calls
// posix_spawn and waitpid, for child programs and print commands.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/settings/settings.h"
#include "platform/core/status.h"

namespace platform {

// The path of the program argv[0] names, found as find_program finds it:
// along the search path of `settings` (not in the current directory) when
// the name has no "/".
Result<std::string> locate_program(const std::string& name, const Settings& settings);

struct SpawnOptions {
  int standard_input = -1;     // a descriptor to read from instead of ours, or -1
  bool discard_output = false; // standard output and error to /dev/null
  int standard_error = -1;     // with discard_output: a descriptor for standard error instead, or -1
};

// Starts `path` with `argv`; the child gets the default handling of SIGINT,
// SIGQUIT, SIGPIPE and SIGXFSZ whatever this program does with them.
Result<pid_t> spawn_program(const std::string& path, const std::vector<std::string>& argv,
                            const SpawnOptions& options);

// Waits for the child to end: its exit status, or 128 + the signal that ended it.
Result<int> wait_for_exit(pid_t child, const std::string& name);

}  // namespace platform

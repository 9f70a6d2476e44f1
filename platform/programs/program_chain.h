// Replacing the running program with another one found by name: the
// service behind chaining from one program of the suite to the next.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/programs/processes.h"
#include "platform/settings/settings.h"
#include "platform/core/status.h"

namespace platform {

// Why the chained program did not start, and the path to show the user.
struct ChainFailure {
  std::string path;  // the path found, or as named when none was found
  Error error;
};

// Finds `name` with find_program (in `directory` only when there is one,
// else in the current directory, along PATH and then in the running
// program's own directory) and replaces this program
// with it through `processes`. Returns only when that failed; when nothing
// was found the terminal is not handed over at all.
ChainFailure chain_to_program(std::string_view name, const std::optional<std::string>& directory,
                              const Settings& settings, Processes& processes,
                              const TerminalHandover& handover);

}  // namespace platform

/*
 * Both ways out of chain_to_program() are failures, since a successful replace_with() does not
 * return: either the search found nothing, and the error is ENOENT with the path as named, or the
 * start failed, and the path is the one found.
 */
#include "platform/programs/program_chain.h"

#include <cerrno>

#include "platform/programs/program_location.h"
#include "platform/programs/program_search.h"

namespace platform {

ChainFailure chain_to_program(std::string_view name, const std::optional<std::string>& directory,
                              const Settings& settings, Processes& processes,
                              const TerminalHandover& handover) {
  const ProgramPlace place{directory, true, settings.search_path(), own_program_directory()};
  const std::optional<std::string> path = find_program(name, place);
  if (!path) {
    const std::string named = program_path_as_named(name, directory);
    return {named, Error{ENOENT, "no program " + named}};
  }
  return {*path, processes.replace_with(*path, handover)};
}

}  // namespace platform

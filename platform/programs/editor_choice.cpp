/*
 * The settings' command is returned without looking whether it exists; only the fallback names are
 * searched for, and the result is the name found, not its path.
 */
#include "platform/programs/editor_choice.h"

#include <optional>

#include "platform/programs/program_search.h"

namespace platform {

std::vector<std::string> chosen_editor(const Settings& settings) {
  std::vector<std::string> named = settings.editor_command();
  if (!named.empty()) return named;
  const ProgramPlace path{std::nullopt, false, settings.search_path(), std::nullopt};
  if (auto found = find_first_program(kFallbackEditors, path)) return {found->name};
  return {};
}

}  // namespace platform

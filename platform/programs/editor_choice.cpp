#include "platform/programs/editor_choice.h"

#include <optional>

#include "platform/programs/program_search.h"

namespace platform {

std::vector<std::string> chosen_editor(const Settings& settings) {
  std::vector<std::string> named = settings.editor_command();
  if (!named.empty()) return named;
  const ProgramPlace path{std::nullopt, false, settings.search_path(), std::nullopt};
  for (const std::string& editor : kFallbackEditors) {
    if (find_program(editor, path)) return {editor};
  }
  return {};
}

}  // namespace platform

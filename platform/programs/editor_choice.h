// Which text editor the programs run for the menu's Editor choice and for
// editing a help text.
#pragma once

#include <string>
#include <vector>

#include "platform/settings/settings.h"

namespace platform {

// The editors tried in turn when no variable names one: the suite's own
// default name, then the system's chosen editor (Debian's "editor"
// alternative), then vi.
inline const std::vector<std::string> kFallbackEditors = {"TWRP", "editor", "vi"};

// The editor as program and arguments: the words of ED, else VISUAL, else
// EDITOR (Settings::editor_command); when none is set, the first of
// kFallbackEditors found along PATH (as a child is found: without regard
// to case, not in the current directory), each directory read once for
// all of them. Empty when none is found: the caller then asks the user for
// a name.
std::vector<std::string> chosen_editor(const Settings& settings);

}  // namespace platform

// Where the running program's file lies, and with it the files shipped with
// the suite (the help pairs, the demo recipes): installed, the programs sit
// in bin/ and the shipped files in share/pantrix/ beside it; in the build
// tree the same (build/bin and build/share/pantrix).
#pragma once

#include <optional>
#include <string>

namespace platform {

// The directory of the running program's file, symbolic links followed; nothing
// when the system does not tell.
std::optional<std::string> own_program_directory();

// The directory of the shipped files, found from the running program's
// directory; nothing when it is not there.
std::optional<std::string> shipped_files_directory();

// For tests: `directory` stands for the running program's directory from
// now on (nothing: there is none, so no shipped files and no program found
// beside this one). The platform's reset makes it nothing.
void pretend_program_directory(std::optional<std::string> directory);

}  // namespace platform

// Finding a program file the DOS way: names match without regard to case,
// and a name without extension is tried as it is, then with ".COM" and
// ".EXE" added. Only regular files that may be executed count.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Where to look for a program.
struct ProgramPlace {
  // The directory the caller's variable names (VORNEX for the suite's
  // programs): the program is looked for there only.
  std::optional<std::string> directory;
  // Without a directory: the current directory first (as DOS does), then
  // each directory of `search_path` (PATH; an empty entry is the current
  // directory).
  bool current_directory_first = true;
  std::string search_path;
  // Without a directory, tried after the search path: the running program's
  // own directory, so that the installed programs find each other even
  // when PATH does not name theirs.
  std::optional<std::string> last_resort;
};

// The path of the program `name` names, or nothing when there is none. A
// name beginning with "/" is looked for at that path only, whatever the
// place says; a name with a "/" elsewhere is relative to the directory, or
// else to the current directory, and never searched along the path.
std::optional<std::string> find_program(std::string_view name, const ProgramPlace& place);

// The first of `names` that find_program finds (not the first found in any
// directory: a name later in the list counts only when none before it is
// anywhere), with its path; each directory is read at most once for all of
// them. Nothing when none is found.
struct FoundProgram {
  std::string name;
  std::string path;
};
std::optional<FoundProgram> find_first_program(const std::vector<std::string>& names, const ProgramPlace& place);

// The path as the user should see it when the program cannot be started:
// "directory/name" with a directory, else the name as it is.
std::string program_path_as_named(std::string_view name, const std::optional<std::string>& directory);

}  // namespace platform

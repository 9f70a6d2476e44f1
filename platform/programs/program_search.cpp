/*
 * The two public searches share find_with(), which chooses the directories from the form of the
 * name and from the place; find_in() then tries the spellings within one directory. The
 * EntriesIgnoringCase object is made by the public function and handed all the way down, so its
 * lifetime is one search: names looked for together share it, and a later call starts with a new
 * one.
 */
#include "platform/programs/program_search.h"

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "platform/dos/dos_file_names.h"

namespace platform {
namespace {

// stat() follows symbolic links, so a link to a program counts. The test for a regular file is
// needed because a directory can pass access() with X_OK too.
bool is_executable_file(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::string joined(const std::string& directory, std::string_view name) {
  if (directory.empty()) return std::string(name);
  if (directory.back() == '/') return directory + std::string(name);
  return directory + "/" + std::string(name);
}

// The names to try for `name`: itself, and with .COM and .EXE when it has no extension.
std::vector<std::string> spellings_of(std::string_view name) {
  std::vector<std::string> spellings{std::string(name)};
  // A dot anywhere in the name counts as an extension: "edit" is tried as edit, edit.COM and
  // edit.EXE, "edit.v2" only as it is.
  if (name.find('.') == std::string_view::npos) {
    spellings.push_back(std::string(name) + ".COM");
    spellings.push_back(std::string(name) + ".EXE");
  }
  return spellings;
}

// A match that may not be executed does not end the search; the next spelling is tried. All
// spellings are tried in one directory before the next, so prog.EXE in an earlier directory wins
// over prog in a later one.
std::optional<std::string> find_in(EntriesIgnoringCase& entries, const std::string& directory, std::string_view name) {
  for (const std::string& spelling : spellings_of(name)) {
    if (auto entry = entries.entry(directory, spelling)) {
      std::string path = joined(directory, *entry);
      if (is_executable_file(path)) return path;
    }
  }
  return std::nullopt;
}

// `path` split at its last slash into directory and file name.
std::optional<std::string> find_at(EntriesIgnoringCase& entries, const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return find_in(entries, ".", path);
  const std::string directory = slash == 0 ? "/" : path.substr(0, slash);
  const std::string name = path.substr(slash + 1);
  if (name.empty()) return std::nullopt;
  return find_in(entries, directory, name);
}

std::optional<std::string> find_with(EntriesIgnoringCase& entries, std::string_view name, const ProgramPlace& place) {
  if (name.empty()) return std::nullopt;
  if (name[0] == '/') return find_at(entries, std::string(name));
  if (place.directory) return find_at(entries, joined(*place.directory, name));
  if (name.find('/') != std::string_view::npos) return find_at(entries, std::string(name));

  std::vector<std::string> directories;
  if (place.current_directory_first) directories.push_back(".");
  std::size_t at = 0;
  // The "<=" lets a colon at the end count: in "/bin:" the size is 5, after "/bin" `at` is 5 as
  // well, and the empty entry found there becomes ".". An empty search path adds no directory at
  // all.
  while (!place.search_path.empty() && at <= place.search_path.size()) {
    const std::size_t colon = std::min(place.search_path.find(':', at), place.search_path.size());
    const std::string entry = place.search_path.substr(at, colon - at);
    directories.push_back(entry.empty() ? "." : entry);
    at = colon + 1;
  }
  if (place.last_resort) directories.push_back(*place.last_resort);
  for (const std::string& directory : directories) {
    if (auto found = find_in(entries, directory, name)) return found;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> find_program(std::string_view name, const ProgramPlace& place) {
  EntriesIgnoringCase entries;
  return find_with(entries, name, place);
}

std::optional<FoundProgram> find_first_program(const std::vector<std::string>& names, const ProgramPlace& place) {
  EntriesIgnoringCase entries;
  for (const std::string& name : names) {
    if (auto path = find_with(entries, name, place)) return FoundProgram{name, *path};
  }
  return std::nullopt;
}

std::string program_path_as_named(std::string_view name, const std::optional<std::string>& directory) {
  // An absolute name stays as it is even with a directory, because find_with() passes over the
  // directory for it too.
  if (!directory || (!name.empty() && name[0] == '/')) return std::string(name);
  return *directory + "/" + std::string(name);
}

}  // namespace platform

#include "platform/programs/program_search.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <vector>

#include "platform/dos/dos_file_names.h"

namespace platform {
namespace {

bool exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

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
  if (name.find('.') == std::string_view::npos) {
    spellings.push_back(std::string(name) + ".COM");
    spellings.push_back(std::string(name) + ".EXE");
  }
  return spellings;
}

// The entries of the directories searched, each directory read at most
// once however many names and spellings are looked for in it: a name
// spelled as it stands is found with a look at that one path, and only a
// name that is not there needs the whole directory, to match it without
// regard to case.
class Listings {
 public:
  // The entry of `directory` that `spelling` names, as entry_ignoring_case
  // finds it.
  std::optional<std::string> entry(const std::string& directory, const std::string& spelling) {
    if (exists(joined(directory, spelling))) return spelling;
    std::optional<std::string> best;
    for (const std::string& candidate : names_in(directory)) {
      if (same_ignoring_case(candidate, spelling) && (!best || candidate < *best)) best = candidate;
    }
    return best;
  }

 private:
  const std::vector<std::string>& names_in(const std::string& directory) {
    auto [at, added] = names_.try_emplace(directory);
    if (!added) return at->second;
    if (DIR* listing = ::opendir(directory.empty() ? "." : directory.c_str())) {
      while (const dirent* entry = ::readdir(listing)) at->second.emplace_back(entry->d_name);
      ::closedir(listing);
    }
    return at->second;
  }

  std::map<std::string, std::vector<std::string>> names_;
};

std::optional<std::string> find_in(Listings& listings, const std::string& directory, std::string_view name) {
  for (const std::string& spelling : spellings_of(name)) {
    if (auto entry = listings.entry(directory, spelling)) {
      std::string path = joined(directory, *entry);
      if (is_executable_file(path)) return path;
    }
  }
  return std::nullopt;
}

// `path` split at its last slash into directory and file name.
std::optional<std::string> find_at(Listings& listings, const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return find_in(listings, ".", path);
  const std::string directory = slash == 0 ? "/" : path.substr(0, slash);
  const std::string name = path.substr(slash + 1);
  if (name.empty()) return std::nullopt;
  return find_in(listings, directory, name);
}

std::optional<std::string> find_with(Listings& listings, std::string_view name, const ProgramPlace& place) {
  if (name.empty()) return std::nullopt;
  if (name[0] == '/') return find_at(listings, std::string(name));
  if (place.directory) return find_at(listings, joined(*place.directory, name));
  if (name.find('/') != std::string_view::npos) return find_at(listings, std::string(name));

  std::vector<std::string> directories;
  if (place.current_directory_first) directories.push_back(".");
  std::size_t at = 0;
  while (!place.search_path.empty() && at <= place.search_path.size()) {
    const std::size_t colon = std::min(place.search_path.find(':', at), place.search_path.size());
    const std::string entry = place.search_path.substr(at, colon - at);
    directories.push_back(entry.empty() ? "." : entry);
    at = colon + 1;
  }
  if (place.last_resort) directories.push_back(*place.last_resort);
  for (const std::string& directory : directories) {
    if (auto found = find_in(listings, directory, name)) return found;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> find_program(std::string_view name, const ProgramPlace& place) {
  Listings listings;
  return find_with(listings, name, place);
}

std::optional<FoundProgram> find_first_program(const std::vector<std::string>& names, const ProgramPlace& place) {
  Listings listings;
  for (const std::string& name : names) {
    if (auto path = find_with(listings, name, place)) return FoundProgram{name, *path};
  }
  return std::nullopt;
}

std::string program_path_as_named(std::string_view name, const std::optional<std::string>& directory) {
  if (!directory || (!name.empty() && name[0] == '/')) return std::string(name);
  return *directory + "/" + std::string(name);
}

}  // namespace platform

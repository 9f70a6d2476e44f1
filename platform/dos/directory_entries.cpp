/*
 * Lists a directory with readdir, keeps what stat reports as a regular file or a directory, and
 * sorts the result by name. The short names come last, from one short_names call over the full
 * list, since the number after "~" depends on the other names in the directory.
 */
#include "platform/dos/directory_entries.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "platform/dos/short_names.h"

namespace platform {
namespace {

LocalTime local_time_of(std::time_t seconds) {
  std::tm local{};
  ::localtime_r(&seconds, &local);
  // tm_year counts from 1900 and tm_mon from 0: 124 and 2 become 2024 and 3.
  return LocalTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday,
                   local.tm_hour,        local.tm_min,     local.tm_sec,  0};
}

}  // namespace

Result<std::vector<DirectoryEntry>> read_directory_entries(const std::string& directory) {
  DIR* listing = ::opendir(directory.c_str());
  if (listing == nullptr) return system_error(errno, "cannot read the directory " + directory);
  std::vector<DirectoryEntry> entries;
  while (const dirent* found = ::readdir(listing)) {
    const std::string name = found->d_name;
    // This also drops "." and "..", which readdir returns.
    if (name.empty() || name[0] == '.') continue;
    struct stat info {};
    // stat follows links, so a linked file shows its target's size and time. An entry that cannot
    // be examined is skipped without failing the listing.
    if (::stat((directory + "/" + name).c_str(), &info) != 0) continue;
    const bool is_directory = S_ISDIR(info.st_mode);
    if (!is_directory && !S_ISREG(info.st_mode)) continue;
    DirectoryEntry entry;
    entry.name = name;
    entry.directory = is_directory;
    entry.size = is_directory ? 0 : static_cast<std::uint64_t>(info.st_size);
    entry.modified = local_time_of(info.st_mtime);
    entries.push_back(std::move(entry));
  }
  ::closedir(listing);
  std::sort(entries.begin(), entries.end(),
            [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
  std::vector<std::string> names;
  for (const DirectoryEntry& entry : entries) names.push_back(entry.name);
  const std::vector<std::string> shown = short_names(names);
  for (std::size_t at = 0; at < entries.size(); ++at) entries[at].short_name = shown[at];
  return entries;
}

}  // namespace platform

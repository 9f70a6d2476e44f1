/*
 * Turns a DOS or Linux name into a Linux path by walking its parts and looking each one up in the
 * path built so far. linux_path_of picks the start from the drive letter, a leading slash or
 * neither, then asks entry_ignoring_case part by part. That function uses a temporary
 * EntriesIgnoringCase, so its cache ends with the lookup; a caller that keeps an object shares the
 * cached names between lookups, and they are not read again.
 */
#include "platform/dos/dos_file_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>

namespace platform {
namespace {

bool exists(const std::string& path) {
  struct stat info {};
  // lstat does not follow links, so a link to nothing still counts as an existing name.
  return ::lstat(path.c_str(), &info) == 0;
}

std::string joined(const std::string& directory, std::string_view name) {
  if (directory.empty()) return std::string(name);
  if (directory.back() == '/') return directory + std::string(name);
  return directory + "/" + std::string(name);
}

bool has_drive_letter(std::string_view name) {
  return name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':';
}

}  // namespace

bool same_ignoring_case(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

std::optional<std::string> entry_ignoring_case(const std::string& directory, std::string_view name) {
  return EntriesIgnoringCase().entry(directory, name);
}

std::optional<std::string> EntriesIgnoringCase::entry(const std::string& directory, std::string_view name) {
  if (exists(joined(directory.empty() ? "." : directory, name))) return std::string(name);
  std::optional<std::string> best;
  for (const std::string& candidate : names_in(directory)) {
    if (same_ignoring_case(candidate, name) && (!best || candidate < *best)) best = candidate;
  }
  return best;
}

const std::vector<std::string>& EntriesIgnoringCase::names_in(const std::string& directory) {
  // The empty list goes in before the directory is opened, so one that cannot be opened is
  // remembered as having no names. Map nodes stay put, so a returned reference survives later
  // insertions.
  auto [at, added] = names_.try_emplace(directory);
  if (!added) return at->second;
  if (DIR* listing = ::opendir(directory.empty() ? "." : directory.c_str())) {
    while (const dirent* entry = ::readdir(listing)) at->second.emplace_back(entry->d_name);
    ::closedir(listing);
  }
  return at->second;
}

Result<std::string> linux_path_of(std::string_view name, const Settings& settings) {
  std::string path;  // built up part by part
  std::string rest(name);
  if (has_drive_letter(name)) {
    const auto drive = settings.drive_directory(name[0]);
    if (!drive) {
      const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
      return Error{0, std::string("drive ") + letter + ": is not mapped to a directory (set SUITE_DRIVE_" +
                          letter + ")"};
    }
    path = *drive;
    // "A:X" and "A:\X" give the same path: both start at the drive's directory, as no current
    // directory is kept per drive.
    rest = rest.substr(2);
    std::replace(rest.begin(), rest.end(), '\\', '/');
    if (path.empty()) path = "/";
  } else if (!rest.empty() && rest[0] == '/') {
    path = "/";
  }

  bool found_so_far = true;  // once a part is missing, the rest cannot exist either
  std::size_t at = 0;
  while (at < rest.size()) {
    const std::size_t slash = std::min(rest.find('/', at), rest.size());
    const std::string_view part = std::string_view(rest).substr(at, slash - at);
    at = slash + 1;
    if (part.empty()) continue;
    std::optional<std::string> spelled;
    if (found_so_far && part != "." && part != "..") spelled = entry_ignoring_case(path, part);
    if (!spelled) {
      // After a missing part the rest is taken as spelled, even past "..": with no "new" there,
      // "new/../README" keeps "README" although "readme" may exist.
      if (part != "." && part != "..") found_so_far = false;
      spelled = std::string(part);
    }
    path = joined(path, *spelled);
  }
  if (path.empty()) path = ".";
  return path;
}

}  // namespace platform

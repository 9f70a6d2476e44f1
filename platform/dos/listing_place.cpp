/*
 * Resolves a command's argument into a directory, a pattern and the path to display. listing_place
 * checks the drive first, then tries the whole argument as a directory, and only if that fails
 * splits off the text after the last separator as the pattern. It then works back from the
 * directory's real path to a drive letter, with links resolved on both sides so that the paths can
 * be compared as text.
 */
#include "platform/dos/listing_place.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <optional>

#include "platform/dos/dos_file_names.h"
#include "platform/settings/volumes.h"

namespace platform {
namespace {

bool has_drive_letter(std::string_view argument) {
  return argument.size() >= 2 && std::isalpha(static_cast<unsigned char>(argument[0])) && argument[1] == ':';
}

bool is_directory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string real_path_or_as_is(const std::string& path) {
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved) == nullptr) return path;
  return resolved;
}

char upper(char letter) { return static_cast<char>(std::toupper(static_cast<unsigned char>(letter))); }

// The part of `path` below `root`, DOS style: "" for the root itself, "UTIL\OLD".
std::string below(const std::string& path, const std::string& root) {
  // `path` must begin with `root`. With root "/srv/a", "/srv/a/UTIL/OLD" leaves "/UTIL/OLD", which
  // ends as "UTIL\OLD".
  std::string rest = path.substr(root.size());
  while (!rest.empty() && rest.front() == '/') rest.erase(rest.begin());
  std::replace(rest.begin(), rest.end(), '/', '\\');
  return rest;
}

struct Drive {
  char letter;
  std::string root;  // the real path of its directory
};

// The drive whose directory holds `folder`: the one nearest to it, of equals
// the lowest letter.
std::optional<Drive> drive_holding(const std::string& folder, const Settings& settings) {
  std::optional<Drive> best;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const auto directory = settings.drive_directory(letter);
    if (!directory) continue;
    const std::string root = real_path_or_as_is(*directory);
    // Roots that hold the same folder lie on one path, so the longest is the nearest. The strict
    // ">" keeps the earlier letter when two drives share a root.
    if (path_is_within(folder, root) && (!best || root.size() > best->root.size())) best = Drive{letter, root};
  }
  return best;
}

struct Split {
  std::string folder;   // the DOS or Linux folder part, "" for the current directory
  std::string pattern;  // what follows it
};

Split split_folder_and_pattern(std::string_view argument, bool with_drive) {
  const std::size_t start = with_drive ? 2 : 0;
  // A backslash separates only after a drive letter; elsewhere it is an ordinary character of a
  // Linux name. "A:*.COM" has no separator and splits into "A:" and "*.COM".
  const std::size_t separator = argument.find_last_of(with_drive ? "\\/" : "/");
  if (separator == std::string_view::npos || separator < start) {
    return {std::string(argument.substr(0, start)), std::string(argument.substr(start))};
  }
  return {std::string(argument.substr(0, separator + 1)), std::string(argument.substr(separator + 1))};
}

}  // namespace

char unmapped_drive(const Settings& settings) {
  for (char letter = 'C'; letter <= 'Z'; ++letter) {
    if (!settings.drive_directory(letter)) return letter;
  }
  return 'C';
}

Result<ListingPlace> listing_place(std::string_view argument, const Settings& settings) {
  const bool with_drive = has_drive_letter(argument);
  if (with_drive) {
    const auto root = settings.drive_directory(argument[0]);
    // linux_path_of fails only for an unmapped letter, so a letter mapped to a directory that is
    // gone has to be caught here.
    if (!root || !is_directory(*root)) return Error{0, std::string(kInvalidDrive)};
  }

  ListingPlace place;
  const Result<std::string> whole = linux_path_of(argument, settings);
  if (!whole.ok()) return Error{0, std::string(kInvalidDrive)};
  // linux_path_of also succeeds for names that do not exist, so is_directory decides. An empty
  // argument or a bare "A:" is taken as a directory at once.
  if (argument.size() == (with_drive ? 2u : 0u) || is_directory(whole.value())) {
    place.directory = whole.value();
    place.pattern = "*.*";
  } else {
    const Split split = split_folder_and_pattern(argument, with_drive);
    const Result<std::string> folder = linux_path_of(split.folder, settings);
    if (!folder.ok()) return Error{0, std::string(kInvalidDrive)};
    if (!is_directory(folder.value())) return Error{0, std::string(kPathNotFound)};
    place.directory = folder.value();
    place.pattern = split.pattern;
  }

  const std::string real = real_path_or_as_is(place.directory);
  std::optional<Drive> drive;
  if (with_drive) {
    // The letter typed is kept even if another drive's root lies nearer to the folder.
    drive = Drive{upper(argument[0]), real_path_or_as_is(*settings.drive_directory(argument[0]))};
    // `real` has its links resolved, so a link that leads outside the drive ends here as well.
    if (!path_is_within(real, drive->root)) drive.reset();  // ".." led out of the drive
  } else {
    drive = drive_holding(real, settings);
  }
  if (drive) {
    place.drive = drive->letter;
    place.shown_path = std::string(1, drive->letter) + ":\\" + below(real, drive->root);
  } else {
    place.drive = unmapped_drive(settings);
    place.shown_path = real;
  }
  return place;
}

}  // namespace platform

// DOS-like file names on a Linux file system. DOS does not tell upper from
// lower case, so a name finds an existing file whatever its case, and
// creating reuses the spelling of an existing file of that name. A leading
// drive letter ("A:\LABELS\DISK1.TXT") names the directory that drive is
// mapped to (Settings::drive_directory), with backslashes read as slashes;
// plain Linux paths work as they are, with their case kept.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/settings/settings.h"
#include "platform/core/status.h"

namespace platform {

// The Linux path for `name`, to open or to create. Each part of the path is
// taken as spelled when that exists, else as the entry of its directory
// that matches it without regard to case (ASCII letters), else as spelled.
// So "GROCERY.LST" gives "grocery.lst" when that exists, and a file that
// does not exist yet keeps the spelling given. Fails only for a drive letter
// that is not mapped.
Result<std::string> linux_path_of(std::string_view name, const Settings& settings);

// The entry of `directory` whose name equals `name` without regard to ASCII
// case: `name` itself when it exists, else the lowest in byte order of those
// that match (so the choice never depends on the order of the directory).
std::optional<std::string> entry_ignoring_case(const std::string& directory, std::string_view name);

// entry_ignoring_case() for many names: each directory is read at most
// once however many names are looked for in it (a name spelled as it
// stands is found with a look at that one path; only a name that is not
// there needs the directory's names).
class EntriesIgnoringCase {
 public:
  std::optional<std::string> entry(const std::string& directory, std::string_view name);

 private:
  const std::vector<std::string>& names_in(const std::string& directory);

  std::map<std::string, std::vector<std::string>> names_;
};

// Whether two names are equal without regard to ASCII case.
bool same_ignoring_case(std::string_view a, std::string_view b);

}  // namespace platform

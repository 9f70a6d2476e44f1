/*
 * Appends fixed lower-case extensions to a base, directory included, and separately resolves names
 * through the platform's lookup.
 */
#include "help/store/help_pair_names.h"

#include "platform/dos/dos_file_names.h"
#include "platform/settings/settings.h"

namespace help {

PairNames pair_names(std::string_view base) {
  const std::string name(base);
  return {name + ".hlp", name + ".ndx", name + ".ohf", name + ".onf"};
}

std::string path_of(std::string_view name) {
  const platform::Result<std::string> path = platform::linux_path_of(name, platform::Settings());
  // A failed lookup goes unreported: the caller gets the name as spelled.
  return path.ok() ? path.value() : std::string(name);
}

}  // namespace help

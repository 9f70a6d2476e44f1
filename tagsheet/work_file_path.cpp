/*
 * Turns a work file's DOS name into its Linux path, or returns the name itself when that fails.
 */
#include "tagsheet/work_file_path.h"

#include "platform/dos/dos_file_names.h"

namespace tagsheet {

std::string work_file_path(std::string_view name) {
  const platform::Result<std::string> path = platform::linux_path_of(name, platform::Settings());
  return path.ok() ? path.value() : std::string(name);
}

}  // namespace tagsheet

/*
 * Turns the platform's file results into the kit's numbered Status, and opens files through that
 * translation, handing the caller a file only once it is known to be a regular one.
 */
#include "xbase/files.h"

#include <cerrno>

namespace xbase {

Status file_status(int number, const platform::Status& result) {
  if (result.ok()) return Status();
  const int err = result.error().system_error;
  if (err == ENOSPC || err == EDQUOT) number = kDiskFull;
  return Status(number, result.error().reason);
}

Status open_file(FileSystem& fs, const std::string& path, OpenMode mode, std::unique_ptr<File>* file) {
  std::unique_ptr<File> opened;
  Status s = file_status(mode == OpenMode::kCreate ? kCreateFile : kOpenFile, fs.open(path, mode, &opened));
  if (!s.ok()) return s;
  if (!opened->regular()) return Status(kOpenFile, "opening " + path + ": not a regular file");
  *file = std::move(opened);
  return Status();
}

}  // namespace xbase

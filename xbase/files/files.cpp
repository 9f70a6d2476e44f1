/*
 * Opens files for the kit and turns the platform's results into its Status. The other open
 * functions go through open_file, which refuses what is not a regular file, and then take the
 * whole-file lock on what it opened. Each keeps the file in a local pointer until all its steps
 * have succeeded, so a failure closes it, which also drops its lock, and leaves the caller's
 * pointer alone.
 */
#include "xbase/files/files.h"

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
  if (!opened->regular()) {
    const bool folder = fs.standing(path).kind == platform::FileKind::kDirectory;
    return Status(kOpenFile, "opening " + path + (folder ? ": it is a folder" : ": not a regular file"));
  }
  *file = std::move(opened);
  return Status();
}

Status open_locked(FileSystem& fs, const std::string& path, LockKind kind, std::unique_ptr<File>* file,
                   bool* writable, bool read_only, std::string* why_not_writable) {
  std::unique_ptr<File> opened;
  // The name is checked again after the lock, because a rename between open and lock would leave
  // the lock on a file that has lost its name. Such a file is opened anew, in at most four
  // attempts.
  for (int attempt = 0; attempt < 4 && (!opened || !opened->named_by(path)); ++attempt) {
    // The status made up for read_only is never returned: it gives the reason for why_not_writable
    // and leads to the read-only open below.
    Status s = read_only ? Status(kNotWritable, "opened to read only") : open_file(fs, path, OpenMode::kReadWrite, &opened);
    *writable = s.ok();
    if (!s.ok() && why_not_writable != nullptr) *why_not_writable = s.reason();
    if (!s.ok()) s = open_file(fs, path, OpenMode::kReadOnly, &opened);
    if (!s.ok()) return s;
    bool granted = false;
    s = file_status(kLock, opened->lock_file(kind, &granted));
    if (!s.ok()) return s;
    if (!granted) return Status(kOpenFile, "opening " + path + ": in use by another program");
  }
  if (!opened->named_by(path)) return Status(kOpenFile, "opening " + path + ": replaced again and again as it was opened");
  *file = std::move(opened);
  return Status();
}

Status open_new_file(FileSystem& fs, const std::string& path, std::unique_ptr<File>* file) {
  // A file made beside a table's is the kit's own: never written through a link planted under its name.
  if (fs.link_end(path) != path) return Status(kCreateFile, "creating " + path + ": a link stands under that name");
  std::unique_ptr<File> opened;
  // Opened without truncating, since the old content may be another program's until the exclusive
  // lock is granted; only then is it cut to 0.
  Status s = open_file(fs, path, OpenMode::kReadWriteOrNew, &opened);
  if (!s.ok()) return Status(kCreateFile, s.reason());
  bool granted = false;
  s = file_status(kLock, opened->lock_file(LockKind::kExclusive, &granted));
  if (s.ok() && !granted) s = Status(kCreateFile, "creating " + path + ": in use by another program");
  if (s.ok()) s = file_status(kWriteFile, opened->truncate(0));
  if (s.ok()) *file = std::move(opened);
  return s;
}

void take_standing(FileSystem& fs, const std::string& path, const std::string& model) {
  const platform::FileStanding standing = fs.standing(model);
  if (standing.kind == platform::FileKind::kRegular) fs.give_standing(path, standing);
}

}  // namespace xbase

// How the kit uses the platform's file door (platform/files/file_system.h): its
// names inside the kit, the kit's error number for a failed file call, and
// opening, which takes nothing but a plain file for a table, index, journal
// or sort file.
#pragma once

#include <memory>
#include <string>

#include "platform/files/file_system.h"
#include "xbase/files/status.h"

namespace xbase {

using platform::FileView;
using platform::File;
using platform::FileSystem;
using platform::LockKind;
using platform::OpenMode;
using platform::posix_file_system;

// The kit's Status of a file call: success, or error `number` with the
// door's reason (kDiskFull, whatever `number`, when the disk or the quota
// is full).
Status file_status(int number, const platform::Status& result);

// Opens a plain file (kCreateFile when creating fails, else kOpenFile; a
// device, pipe or directory is refused with kOpenFile).
Status open_file(FileSystem& fs, const std::string& path, OpenMode mode, std::unique_ptr<File>* file);

// Opens an existing table or index file for use: read-write, else read
// only (*writable tells), with its whole-file flock of `kind` (kOpenFile
// when another program holds it). A file that another was renamed over
// between the open and the lock (a pack) is left for the one that now has
// the name.
Status open_locked(FileSystem& fs, const std::string& path, LockKind kind, std::unique_ptr<File>* file,
                   bool* writable);

// Opens `path` as a new, empty file held exclusive (an old file of that
// name is emptied only when no other program holds it: kCreateFile then).
Status open_new_file(FileSystem& fs, const std::string& path, std::unique_ptr<File>* file);

}  // namespace xbase

// The POSIX file door's read-only views (file_system.h): a shared mapping
// of a file on a local disk, each read guarded so that a fault on a page
// the file no longer has becomes an error.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/files/file_system.h"

namespace platform {

// A view of the first `length` bytes of the file open as `descriptor`, or
// nullptr when the file is not on a local disk or cannot be mapped.
std::unique_ptr<FileView> view_of_descriptor(int descriptor, const std::string& path, uint64_t length);

// Whether the file lies on a local disk, whose page cache every process's
// writes on this machine go through.
bool on_local_disk(int descriptor);

}  // namespace platform

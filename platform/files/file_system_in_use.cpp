/*
 * Gives callers the file system registered in services(), or the POSIX one when none is.
 */
#include "platform/core/services.h"
#include "platform/files/file_system.h"

namespace platform {

FileSystem& file_system() { return services().files != nullptr ? *services().files : posix_file_system(); }

}  // namespace platform

#include "platform/files/file_system.h"

namespace platform {
namespace {

FileSystem* in_use = nullptr;

}  // namespace

FileSystem& file_system() { return in_use == nullptr ? posix_file_system() : *in_use; }

void use_file_system(FileSystem* fs) { in_use = fs; }

}  // namespace platform

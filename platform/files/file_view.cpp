// What every view can do on top of its reads.
#include <vector>

#include "platform/files/file_system.h"

namespace platform {

// A view that cannot hand out its bytes where they lie copies them first.
Status FileView::look_at(uint64_t offset, size_t length, const std::function<void(std::span<const uint8_t>)>& look) {
  std::vector<uint8_t> bytes(length);
  const Status read_status = read(offset, bytes);
  if (!read_status.ok()) return read_status;
  look(bytes);
  return Status();
}

}  // namespace platform

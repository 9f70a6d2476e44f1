/*
 * Gathers a file in pieces of up to 8192 bytes, the length so far being the next read's offset; a
 * failed read discards them all.
 */
#include "platform/files/whole_file.h"

#include <array>
#include <cstdint>
#include <memory>

#include "platform/files/file_system.h"

namespace platform {

Result<std::string> read_whole_file(const std::string& path) {
  std::unique_ptr<File> file;
  if (Status opened = file_system().open(path, OpenMode::kReadOnly, &file); !opened.ok()) return opened.error();
  std::string content;
  std::array<std::uint8_t, 8192> piece;
  while (true) {
    std::size_t got = 0;
    if (Status read = file->read_at(content.size(), piece, &got); !read.ok()) return read.error();
    content.append(reinterpret_cast<const char*>(piece.data()), got);
    // A file of exactly 8192 bytes takes a second read, which gets 0 and ends the loop.
    if (got < piece.size()) break;
  }
  return content;
}

}  // namespace platform

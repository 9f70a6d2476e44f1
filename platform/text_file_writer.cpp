#include "platform/text_file_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/fd_io.h"

namespace platform {
namespace {
constexpr std::size_t kBufferLimit = 8192;
}

Result<TextFileWriter> TextFileWriter::open(const std::string& path, Mode mode) {
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (mode == Mode::append ? O_APPEND : O_TRUNC);
  const int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) return system_error(errno, "cannot open " + path);
  return TextFileWriter(fd, path);
}

TextFileWriter::TextFileWriter(TextFileWriter&& other) noexcept
    : fd_(other.fd_), path_(std::move(other.path_)), buffer_(std::move(other.buffer_)) {
  other.fd_ = -1;
}

TextFileWriter& TextFileWriter::operator=(TextFileWriter&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = other.fd_;
    path_ = std::move(other.path_);
    buffer_ = std::move(other.buffer_);
    other.fd_ = -1;
  }
  return *this;
}

TextFileWriter::~TextFileWriter() { close(); }

Status TextFileWriter::write(std::string_view text) {
  if (fd_ < 0) return Error{EBADF, "text file " + path_ + " is closed"};
  for (char c : text) {
    if (c == '\n') buffer_ += '\r';
    buffer_ += c;
  }
  if (buffer_.size() >= kBufferLimit) return flush();
  return {};
}

Status TextFileWriter::write_line(std::string_view line) {
  Status status = write(line);
  if (!status.ok()) return status;
  return write("\n");
}

Status TextFileWriter::flush() {
  Status status = write_all(fd_, buffer_, path_);
  buffer_.clear();
  return status;
}

Status TextFileWriter::close() {
  if (fd_ < 0) return {};
  Status status = flush();
  if (::close(fd_) != 0 && status.ok()) status = system_error(errno, "cannot close " + path_);
  fd_ = -1;
  return status;
}

}  // namespace platform

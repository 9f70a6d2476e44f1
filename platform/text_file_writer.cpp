/*
 * Text gathers in memory with its line ends already CR LF, and goes to the file once the buffer
 * holds 8192 bytes or the writer closes. An error of the file can therefore come back from a later
 * write() than the one that brought the text. A null file_ marks a writer as closed or moved from:
 * write() then gives EBADF, close() success.
 */
#include "platform/text_file_writer.h"

#include <cerrno>

namespace platform {
namespace {
constexpr std::size_t kBufferLimit = 8192;
}

Result<TextFileWriter> TextFileWriter::open(const std::string& path, Mode mode) {
  std::unique_ptr<File> file;
  const Status opened = file_system().open(path, mode == Mode::append ? OpenMode::kAppend : OpenMode::kCreate, &file);
  if (!opened.ok()) return system_error(opened.error().system_error, "cannot open " + path);
  return TextFileWriter(std::move(file), path);
}

TextFileWriter::TextFileWriter(TextFileWriter&& other) noexcept = default;

TextFileWriter& TextFileWriter::operator=(TextFileWriter&& other) noexcept {
  if (this != &other) {
    // Text still buffered for the old file must be written before the members are replaced.
    close();
    file_ = std::move(other.file_);
    path_ = std::move(other.path_);
    buffer_ = std::move(other.buffer_);
  }
  return *this;
}

TextFileWriter::~TextFileWriter() { close(); }

Status TextFileWriter::write(std::string_view text) {
  if (file_ == nullptr) return Error{EBADF, "text file " + path_ + " is closed"};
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
  Status status = file_->write(std::string_view(buffer_));
  buffer_.clear();
  return status;
}

Status TextFileWriter::close() {
  if (file_ == nullptr) return {};
  Status status = flush();
  const Status closed = file_->close();
  // The first error is the one returned; the file is closed even when the flush failed.
  if (status.ok()) status = closed;
  file_.reset();
  return status;
}

}  // namespace platform

/*
 * Writes text to a File through an 8192-byte buffer, turning line ends into CR LF unless told to
 * leave them. The writing methods pass pieces to put, which copies what fits; put_slowly first
 * flushes what is waiting, so bytes reach the file in order. Bytes may wait in the buffer until
 * sync, close or destruction, so a write error can surface only there. A null file_ marks a closed
 * or moved-from writer: writing then gives EBADF, while closing again succeeds.
 */
#include "platform/files/text_file_writer.h"

#include <cerrno>
#include <cstring>

namespace platform {
namespace {
constexpr std::size_t kBufferSize = 8192;
}

TextFileWriter::TextFileWriter(std::unique_ptr<File> file, std::string path)
    : file_(std::move(file)), path_(std::move(path)), buffer_(std::make_unique<char[]>(kBufferSize)) {}

Result<TextFileWriter> TextFileWriter::open(const std::string& path, Mode mode) {
  std::unique_ptr<File> file;
  const OpenMode how = mode == Mode::append     ? OpenMode::kAppend
                       : mode == Mode::new_file ? OpenMode::kCreateNew
                       : mode == Mode::in_place ? OpenMode::kWriteInPlace
                                                : OpenMode::kCreate;
  const Status opened = file_system().open(path, how, &file);
  if (!opened.ok()) return system_error(opened.error().system_error, "cannot open " + path);
  return TextFileWriter(std::move(file), path);
}

TextFileWriter::TextFileWriter(TextFileWriter&& other) noexcept = default;

TextFileWriter& TextFileWriter::operator=(TextFileWriter&& other) noexcept {
  if (this != &other) {
    // Flushes this writer's waiting bytes to its old file before the buffer is replaced.
    close();
    file_ = std::move(other.file_);
    path_ = std::move(other.path_);
    buffer_ = std::move(other.buffer_);
    used_ = other.used_;
    failure_ = std::move(other.failure_);
  }
  return *this;
}

TextFileWriter::~TextFileWriter() { close(); }

Status TextFileWriter::write(std::string_view text) {
  if (file_ == nullptr) return Error{EBADF, "text file " + path_ + " is closed"};
  // The text between line ends goes in as a whole.
  for (;;) {
    // "a\nb" goes in as "a", CR LF, "b". A "\r" already there is kept, so "\r\n" would become
    // "\r\r\n"; such text belongs in write_as_is.
    const std::size_t end = text.find('\n');
    if (!put(text.substr(0, end))) return failure_;
    if (end == std::string_view::npos) return {};
    if (!put("\r\n")) return failure_;
    text.remove_prefix(end + 1);
  }
}

Status TextFileWriter::write_line(std::string_view line) {
  if (file_ == nullptr) return Error{EBADF, "text file " + path_ + " is closed"};
  // Line ends inside the line need translating too, so it takes the way through write.
  if (line.find('\n') != std::string_view::npos) {
    Status status = write(line);
    return status.ok() ? write("\n") : status;
  }
  if (!put(line) || !put("\r\n")) return failure_;
  return {};
}

Status TextFileWriter::write_as_is(std::string_view text) {
  if (file_ == nullptr) return Error{EBADF, "text file " + path_ + " is closed"};
  if (!put(text)) return failure_;
  return {};
}

bool TextFileWriter::put(std::string_view bytes) {
  // A piece that fills the buffer exactly still fits: 8000 bytes waiting and 192 more make 8192.
  if (used_ + bytes.size() > kBufferSize) return put_slowly(bytes);
  std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
  used_ += bytes.size();
  return true;
}

bool TextFileWriter::put_slowly(std::string_view bytes) {
  failure_ = flush();
  if (!failure_.ok()) return false;
  // Larger pieces skip the now empty buffer.
  if (bytes.size() > kBufferSize) {
    failure_ = file_->write(bytes);
    return failure_.ok();
  }
  std::memcpy(buffer_.get(), bytes.data(), bytes.size());
  used_ = bytes.size();
  return true;
}

Status TextFileWriter::flush() {
  Status status = file_->write(std::string_view(buffer_.get(), used_));
  // Emptied even after a failure, so a later close does not write the same bytes again.
  used_ = 0;
  return status;
}

Status TextFileWriter::sync() {
  if (file_ == nullptr) return Error{EBADF, path_ + " is closed"};
  // The file can flush only what it has been given, so the buffer goes first.
  Status status = flush();
  if (status.ok()) status = file_->sync();
  return status;
}

Status TextFileWriter::close() {
  if (file_ == nullptr) return {};
  Status status = flush();
  const Status closed = file_->close();
  // The first failure is the one reported, but the file is closed either way.
  if (status.ok()) status = closed;
  file_.reset();
  return status;
}

}  // namespace platform

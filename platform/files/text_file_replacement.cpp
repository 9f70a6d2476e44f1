#include "platform/files/text_file_replacement.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/files/file_system.h"
#include "platform/files/work_files.h"

namespace platform {
namespace {

// The name of the new file: hidden, beside the target, unique to this
// program and this replacement.
std::string aside_name(const std::string& path) {
  static std::atomic<unsigned> count{0};
  const auto slash = path.rfind('/');
  const std::string directory = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return directory + "." + name + "." + std::to_string(::getpid()) + "-" + std::to_string(count++) + ".part";
}

}  // namespace

Result<TextFileReplacement> TextFileReplacement::open(const std::string& path) {
  // An existing target must be a file this program may write; a missing one
  // needs a directory where files may be made.
  if (!file_system().appendable(path)) return Error{EACCES, "cannot write " + path};
  const std::string aside = aside_name(path);
  const int work_file = note_work_file(aside);
  Result<TextFileWriter> writer = TextFileWriter::open(aside, TextFileWriter::Mode::replace);
  if (!writer.ok()) {
    forget_work_file(work_file);
    return Error{writer.error().system_error, "cannot write " + path + ": " + writer.error().reason};
  }
  return TextFileReplacement(std::move(writer.value()), path, aside, work_file);
}

TextFileReplacement::TextFileReplacement(TextFileReplacement&& other) noexcept
    : writer_(std::move(other.writer_)),
      path_(std::move(other.path_)),
      aside_(std::move(other.aside_)),
      work_file_(other.work_file_) {
  other.writer_.reset();
  other.work_file_ = -1;
}

TextFileReplacement& TextFileReplacement::operator=(TextFileReplacement&& other) noexcept {
  if (this != &other) {
    abandon();
    writer_ = std::move(other.writer_);
    path_ = std::move(other.path_);
    aside_ = std::move(other.aside_);
    work_file_ = other.work_file_;
    other.writer_.reset();
    other.work_file_ = -1;
  }
  return *this;
}

TextFileReplacement::~TextFileReplacement() { abandon(); }

Status TextFileReplacement::write(std::string_view text) {
  if (!writer_) return Error{EBADF, "replacement of " + path_ + " is closed"};
  return writer_->write(text);
}

Status TextFileReplacement::write_line(std::string_view line) {
  if (!writer_) return Error{EBADF, "replacement of " + path_ + " is closed"};
  return writer_->write_line(line);
}

Status TextFileReplacement::write_as_is(std::string_view text) {
  if (!writer_) return Error{EBADF, "replacement of " + path_ + " is closed"};
  return writer_->write_as_is(text);
}

Status TextFileReplacement::commit() {
  if (!writer_) return Error{EBADF, "replacement of " + path_ + " is closed"};
  // The new text reaches the disk before its name replaces the old file, so
  // a crash leaves the old file or the whole new one, never a short one.
  Status done = writer_->sync();
  const Status closed = writer_->close();
  if (done.ok()) done = closed;
  writer_.reset();
  if (done.ok()) done = file_system().rename(aside_, path_);
  if (!done.ok()) file_system().remove(aside_);
  finish_writing();
  if (!done.ok()) return done;
  // The new text is in place whatever this gives; it only makes the new
  // name itself survive a crash.
  file_system().sync_directory(path_);
  return done;
}

void TextFileReplacement::abandon() {
  if (!writer_) return;
  writer_->close();
  writer_.reset();
  file_system().remove(aside_);
  finish_writing();
}

void TextFileReplacement::finish_writing() {
  forget_work_file(work_file_);
  work_file_ = -1;
}

}  // namespace platform

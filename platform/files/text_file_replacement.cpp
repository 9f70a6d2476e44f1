#include "platform/files/text_file_replacement.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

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

Error cannot_write(const std::string& path, int error, const std::string& why) {
  return Error{error, "cannot write " + path + ": " + why};
}

// Why `target`, which does not take a file, cannot: a chain of links that
// loops, a folder that is not there, or one that may not be written.
int refusal(FileSystem& disk, const std::string& target, const FileStanding& standing) {
  if (standing.kind != FileKind::kMissing) return EACCES;
  std::unique_ptr<File> file;
  const Status opened = disk.open(target, OpenMode::kReadOnly, &file);
  if (!opened.ok() && opened.error().system_error != ENOENT) return opened.error().system_error;
  const auto slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
  return disk.standing(folder).kind == FileKind::kDirectory ? EACCES : ENOENT;
}

}  // namespace

Result<TextFileReplacement> TextFileReplacement::open(const std::string& path) {
  FileSystem& disk = file_system();
  // What the name stands for, as opening it finds it (/dev/stdout included,
  // whose link names no path for a pipe).
  const FileStanding through = disk.standing(path);
  if (through.kind == FileKind::kDirectory) return cannot_write(path, EISDIR, "it is a folder");
  if (through.kind == FileKind::kOther) {
    Result<TextFileWriter> device = TextFileWriter::open(path, TextFileWriter::Mode::in_place);
    if (!device.ok()) {
      const int error = device.error().system_error;
      return cannot_write(path, error, error == ENXIO ? "no program reads from it" : std::strerror(error));
    }
    return TextFileReplacement(std::move(device.value()), path, path, "", through, -1);
  }
  const std::string target = disk.link_end(path);
  const FileStanding standing = disk.standing(target);
  // An existing target must be a file this program may write; a missing one
  // needs a directory where files may be made.
  if (!disk.appendable(target)) {
    const int error = refusal(disk, target, standing);
    return cannot_write(path, error, std::strerror(error));
  }
  const std::string aside = aside_name(target);
  const int work_file = note_work_file(aside);
  Result<TextFileWriter> writer = TextFileWriter::open(aside, TextFileWriter::Mode::new_file);
  if (!writer.ok()) {
    forget_work_file(work_file);
    return cannot_write(path, writer.error().system_error, std::strerror(writer.error().system_error));
  }
  return TextFileReplacement(std::move(writer.value()), path, target, aside, standing, work_file);
}

TextFileReplacement::TextFileReplacement(TextFileReplacement&& other) noexcept
    : writer_(std::move(other.writer_)),
      path_(std::move(other.path_)),
      target_(std::move(other.target_)),
      aside_(std::move(other.aside_)),
      standing_(other.standing_),
      work_file_(other.work_file_) {
  other.writer_.reset();
  other.work_file_ = -1;
}

TextFileReplacement& TextFileReplacement::operator=(TextFileReplacement&& other) noexcept {
  if (this != &other) {
    abandon();
    writer_ = std::move(other.writer_);
    path_ = std::move(other.path_);
    target_ = std::move(other.target_);
    aside_ = std::move(other.aside_);
    standing_ = other.standing_;
    work_file_ = other.work_file_;
    other.writer_.reset();
    other.work_file_ = -1;
  }
  return *this;
}

TextFileReplacement::~TextFileReplacement() { abandon(); }

Error TextFileReplacement::about_path(const Status& failure) const {
  const int error = failure.error().system_error;
  return cannot_write(path_, error, error != 0 ? std::strerror(error) : failure.error().reason);
}

Status TextFileReplacement::write(std::string_view text) {
  if (!writer_) return Error{EBADF, "replacement of " + path_ + " is closed"};
  const Status written = writer_->write(text);
  return written.ok() ? written : about_path(written);
}

Status TextFileReplacement::write_line(std::string_view line) {
  if (!writer_) return Error{EBADF, "replacement of " + path_ + " is closed"};
  const Status written = writer_->write_line(line);
  return written.ok() ? written : about_path(written);
}

Status TextFileReplacement::write_as_is(std::string_view text) {
  if (!writer_) return Error{EBADF, "replacement of " + path_ + " is closed"};
  const Status written = writer_->write_as_is(text);
  return written.ok() ? written : about_path(written);
}

Status TextFileReplacement::commit() {
  if (!writer_) return Error{EBADF, "replacement of " + path_ + " is closed"};
  if (aside_.empty()) {
    const Status closed = writer_->close();
    writer_.reset();
    return closed.ok() ? closed : about_path(closed);
  }
  FileSystem& disk = file_system();
  // The new text reaches the disk before its name replaces the old file, so
  // a crash leaves the old file or the whole new one, never a short one.
  Status done = writer_->sync();
  const Status closed = writer_->close();
  if (done.ok()) done = closed;
  writer_.reset();
  if (done.ok()) done = disk.give_standing(aside_, standing_);
  if (done.ok()) done = disk.rename(aside_, target_);
  if (!done.ok()) disk.remove(aside_);
  finish_writing();
  if (!done.ok()) return about_path(done);
  // The new text is in place whatever this gives; it only makes the new
  // name itself survive a crash.
  disk.sync_directory(target_);
  return done;
}

void TextFileReplacement::abandon() {
  if (!writer_) return;
  writer_->close();
  writer_.reset();
  if (!aside_.empty()) file_system().remove(aside_);
  finish_writing();
}

void TextFileReplacement::finish_writing() {
  forget_work_file(work_file_);
  work_file_ = -1;
}

}  // namespace platform

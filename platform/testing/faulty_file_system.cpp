/*
 * Passes file calls on to a real file system, asking tick() first for the kinds that can be
 * counted; at the chosen number tick() turns the call into a failure or a kill. open() wraps the
 * real file in a FaultyFile that ticks on the same FaultyFileSystem, so one count runs across the
 * open files and the path calls. The wrapper holds a reference, so the file system must outlive
 * the files it opened.
 */
#include "platform/testing/faulty_file_system.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace platform {
namespace {

class FaultyFile final : public File {
 public:
  FaultyFile(FaultyFileSystem& fs, std::unique_ptr<File> inner, std::string path)
      : fs_(fs), inner_(std::move(inner)), path_(std::move(path)) {}

  Status read_at(uint64_t offset, std::span<uint8_t> buf, size_t* got) override {
    Status s = fs_.tick(FaultyFileSystem::kRead, path_);
    return s.ok() ? inner_->read_at(offset, buf, got) : s;
  }
  Status read(std::span<uint8_t> buf, size_t* got) override {
    Status s = fs_.tick(FaultyFileSystem::kRead, path_);
    return s.ok() ? inner_->read(buf, got) : s;
  }
  Status write_at(uint64_t offset, std::span<const uint8_t> data) override {
    // tick() uses the callback only for a half-done write, at the same offset. The callback drops
    // the inner status, because the call fails with the chosen error anyway.
    Status s = fs_.tick(FaultyFileSystem::kWrite, path_, data,
                        [&](std::span<const uint8_t> part) { inner_->write_at(offset, part); });
    return s.ok() ? inner_->write_at(offset, data) : s;
  }
  Status write(std::span<const uint8_t> data) override {
    Status s = fs_.tick(FaultyFileSystem::kWrite, path_, data,
                        [&](std::span<const uint8_t> part) { inner_->write(part); });
    return s.ok() ? inner_->write(data) : s;
  }
  Status size(uint64_t* size) override {
    Status s = fs_.tick(FaultyFileSystem::kSize, path_);
    return s.ok() ? inner_->size(size) : s;
  }
  Status truncate(uint64_t size) override {
    Status s = fs_.tick(FaultyFileSystem::kTruncate, path_);
    return s.ok() ? inner_->truncate(size) : s;
  }
  Status sync() override {
    Status s = fs_.tick(FaultyFileSystem::kSync, path_);
    return s.ok() ? inner_->sync() : s;
  }
  Status write_through(uint64_t offset, std::span<const uint8_t> data) override {
    // The half goes in by a plain write_at, so a struck write-through does not ask for its bytes
    // to be flushed.
    Status s = fs_.tick(FaultyFileSystem::kWriteThrough, path_, data,
                        [&](std::span<const uint8_t> part) { inner_->write_at(offset, part); });
    if (s.ok()) s = inner_->write_through(offset, data);
    if (s.ok() && fs_.written_through) fs_.written_through(path_, offset, data.size());
    return s;
  }
  bool regular() override { return inner_->regular(); }
  bool named_by(const std::string& path) override {
    // There is no Status to return, so a struck call reads as "not named by this path".
    return fs_.tick(FaultyFileSystem::kExists, path_).ok() && inner_->named_by(path);
  }
  Status lock_file(LockKind kind, bool* granted) override {
    Status s = fs_.tick(FaultyFileSystem::kLock, path_);
    return s.ok() ? inner_->lock_file(kind, granted) : s;
  }
  Status lock_range(uint64_t start, uint64_t length, LockKind kind, bool wait, bool* granted) override {
    Status s = fs_.tick(FaultyFileSystem::kLock, path_);
    return s.ok() ? inner_->lock_range(start, length, kind, wait, granted) : s;
  }
  Status unlock_range(uint64_t start, uint64_t length) override {
    // Unlocking counts as kLock too, so a lock and its unlock take two numbers.
    Status s = fs_.tick(FaultyFileSystem::kLock, path_);
    return s.ok() ? inner_->unlock_range(start, length) : s;
  }
  Status close() override { return inner_->close(); }

 private:
  FaultyFileSystem& fs_;
  std::unique_ptr<File> inner_;
  std::string path_;
};

}  // namespace

// The count goes up by one per counted call and strikes only on equality. With kWrite counted and
// strike_at_ 3, two writes pass, the third is struck and the fourth passes again; reads in between
// do not move the count. A strike_at_ of 0 is not reached, as the first counted call is number 1.
Status FaultyFileSystem::tick(Call call, const std::string& path, std::span<const uint8_t> data,
                              const std::function<void(std::span<const uint8_t>)>& write_part) {
  // Uncounted and spared calls leave before the hook and the counter, so they do not shift the
  // number of the call to strike.
  if ((counted_ & call) == 0 || (spared && spared(call, path))) return Status();
  if (before_each) before_each(call);
  if (++calls_ != strike_at_) return Status();
  // Rounded down: 5 bytes give 2, and 1 byte gives none, in which case nothing is written. Calls
  // without data have an empty half.
  const std::span<const uint8_t> half = data.first(data.size() / 2);
  switch (how_) {
    case Strike::kStopHalfway:
      if (write_part && !half.empty()) write_part(half);
      // The half must be on the file before the kill below.
      [[fallthrough]];
    // SIGKILL cannot be caught, so no destructor or exit handler runs to tidy up.
    case Strike::kStop:
      ::kill(::getpid(), SIGKILL);
      break;
    case Strike::kShortWrite:
      if (write_part && !half.empty()) write_part(half);
      break;
    case Strike::kFail:
      break;
  }
  return system_error(error_, "(fault) " + path);
}

int FaultyFileSystem::refusal(const std::string& path, bool opening) const {
  // Tested first, so a file that is both immutable and unwritable gives EPERM. Renaming and
  // removing pass `opening` as false and so ignore `unwritable`.
  if (immutable && immutable(path)) return EPERM;
  if (opening && unwritable && unwritable(path)) return EACCES;
  return 0;
}

Status FaultyFileSystem::open(const std::string& path, OpenMode mode, std::unique_ptr<File>* file) {
  // The tick comes before the refusal, so a refused open still uses up a number when kOpen is
  // counted.
  Status s = tick(kOpen, path);
  if (!s.ok()) return s;
  if (mode != OpenMode::kReadOnly && refusal(path, true) != 0) {
    return system_error(refusal(path, true), "cannot open " + path);
  }
  std::unique_ptr<File> inner;
  s = real_.open(path, mode, &inner);
  // `*file` is set only on success; a failed open leaves the caller's pointer as it was.
  if (s.ok()) *file = std::make_unique<FaultyFile>(*this, std::move(inner), path);
  return s;
}

// A struck call answers false, the same as for a file that is not there.
bool FaultyFileSystem::exists(const std::string& path) { return tick(kExists, path).ok() && real_.exists(path); }

bool FaultyFileSystem::appendable(const std::string& path) {
  return tick(kExists, path).ok() && real_.appendable(path);
}

Status FaultyFileSystem::rename(const std::string& from, const std::string& to) {
  // Counted and spared by the source path alone; `spared` does not see the target.
  Status s = tick(kRename, from);
  if (s.ok() && (refusal(from, false) != 0 || refusal(to, false) != 0)) {
    return system_error(EPERM, "cannot rename " + from);
  }
  return s.ok() ? real_.rename(from, to) : s;
}

Status FaultyFileSystem::remove(const std::string& path) {
  Status s = tick(kRemove, path);
  if (s.ok() && refusal(path, false) != 0) return system_error(EPERM, "cannot remove " + path);
  return s.ok() ? real_.remove(path) : s;
}

Status FaultyFileSystem::sync_directory(const std::string& path) {
  Status s = tick(kSyncDirectory, path);
  return s.ok() ? real_.sync_directory(path) : s;
}

std::string FaultyFileSystem::absolute(const std::string& path) { return real_.absolute(path); }

}  // namespace platform

/*
 * Wraps a file system so that calls are tallied on their way to the real one. Opening through the
 * wrapper hands back a file that holds the real file and a reference to the wrapper's tallies, so
 * the calls of all files opened through it add up in one place. Arguments and results pass through
 * unchanged.
 */
#include "bench/kit/counting_file_system.h"

namespace bench {
namespace {

using platform::File;
using platform::LockKind;
using platform::Status;

class CountingFile final : public File {
 public:
  // The tallies are held by reference, so the file system that opened this file must outlive it.
  CountingFile(std::unique_ptr<File> inner, CallCounts& counts) : inner_(std::move(inner)), counts_(counts) {}
  File& inner() { return *inner_; }

  Status read_at(uint64_t offset, std::span<uint8_t> buf, size_t* got) override {
    ++counts_.reads;
    return inner_->read_at(offset, buf, got);
  }
  Status write_at(uint64_t offset, std::span<const uint8_t> data) override {
    ++counts_.writes;
    return inner_->write_at(offset, data);
  }
  Status write(std::span<const uint8_t> data) override {
    ++counts_.writes;
    return inner_->write(data);
  }
  Status size(uint64_t* size) override {
    ++counts_.sizes;
    return inner_->size(size);
  }
  Status truncate(uint64_t size) override {
    // A change of length counts as a write.
    ++counts_.writes;
    return inner_->truncate(size);
  }
  Status sync() override {
    ++counts_.syncs;
    return inner_->sync();
  }
  Status write_through(uint64_t offset, std::span<const uint8_t> data) override {
    // One call, but a write and a flush in one, so it raises both tallies.
    ++counts_.writes;
    ++counts_.syncs;
    return inner_->write_through(offset, data);
  }
  bool regular() override { return inner_->regular(); }
  bool named_by(const std::string& path) override { return inner_->named_by(path); }
  std::unique_ptr<platform::FileView> view(uint64_t length) override { return inner_->view(length); }
  Status lock_file(LockKind kind, bool* granted) override {
    // Counted before the call, so a lock that is refused counts as well.
    ++counts_.locks;
    return inner_->lock_file(kind, granted);
  }
  Status lock_range(uint64_t start, uint64_t length, LockKind kind, bool wait, bool* granted) override {
    ++counts_.locks;
    return inner_->lock_range(start, length, kind, wait, granted);
  }
  Status unlock_range(uint64_t start, uint64_t length) override {
    // Releasing counts like taking: a range locked and unlocked adds 2.
    ++counts_.locks;
    return inner_->unlock_range(start, length);
  }
  Status close() override { return inner_->close(); }

 private:
  std::unique_ptr<File> inner_;
  CallCounts& counts_;
};

}  // namespace

Status CountingFileSystem::open(const std::string& path, platform::OpenMode mode, std::unique_ptr<File>* file) {
  // Failed opens count too; on failure the caller's pointer is left as it was.
  ++counts_.opens;
  std::unique_ptr<File> inner;
  Status s = real_.open(path, mode, &inner);
  if (s.ok()) *file = std::make_unique<CountingFile>(std::move(inner), counts_);
  return s;
}

}  // namespace bench

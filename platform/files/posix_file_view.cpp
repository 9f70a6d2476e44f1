// Views are read-only shared mappings. A page of a mapping that lies past
// the end of its file (another program cut the file short after the view
// was made) raises SIGBUS when touched; each read of a view, and each look
// at its bytes in place, runs under a guard that the process's SIGBUS
// handler recognises by the faulting address and jumps back from, so the
// read fails instead of the program. Guards nest: a look that reads
// another view meanwhile gets its own guard back after that read. A fault
// anywhere else goes to the handler that was there before, or ends the
// program as it would have.
#include "platform/files/posix_file_view.h"

#include <linux/magic.h>
#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/vfs.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace platform {

// Local file systems: a mapping shares the page cache that every process's
// writes on this machine go through. (A network or user-space file system
// may show another machine's writes, or writes made beside it, late.)
bool on_local_disk(int fd) {
  struct statfs fs;
  if (::fstatfs(fd, &fs) != 0) return false;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case EXT4_SUPER_MAGIC:   // also ext2 and ext3
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case F2FS_SUPER_MAGIC:
    case TMPFS_MAGIC:
      return true;
    default:
      return false;
  }
}

namespace {

// The read in progress on this thread: the bytes it may fault on and where
// to jump back to.
struct Guard {
  const uint8_t* begin;
  const uint8_t* end;
  sigjmp_buf back;
};
thread_local Guard* volatile guarded = nullptr;
struct sigaction before_us;

void on_bus_error(int signal, siginfo_t* info, void* context) {
  Guard* g = guarded;
  const auto* at = static_cast<const uint8_t*>(info->si_addr);
  if (g != nullptr && at >= g->begin && at < g->end) siglongjmp(g->back, 1);
  if (before_us.sa_flags & SA_SIGINFO) {
    before_us.sa_sigaction(signal, info, context);
  } else if (before_us.sa_handler != SIG_DFL && before_us.sa_handler != SIG_IGN) {
    before_us.sa_handler(signal);
  } else {
    // Put the earlier disposition back; the faulting access, made again on
    // return, then ends the program with SIGBUS as it would have.
    ::sigaction(SIGBUS, &before_us, nullptr);
  }
}

void guard_bus_errors() {
  static std::once_flag once;
  std::call_once(once, [] {
    struct sigaction action {};
    action.sa_sigaction = on_bus_error;
    action.sa_flags = SA_SIGINFO | SA_NODEFER;   // jumped out of: nothing stays blocked
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, &before_us);
  });
}

class PosixFileView final : public FileView {
 public:
  PosixFileView(const uint8_t* base, uint64_t length, std::string path)
      : base_(base), length_(length), path_(std::move(path)) {}
  ~PosixFileView() override { ::munmap(const_cast<uint8_t*>(base_), length_); }
  uint64_t length() const override { return length_; }

  Status read(uint64_t offset, std::span<uint8_t> out) override {
    return under_guard(offset, out.size(), [&](const uint8_t* at) { std::memcpy(out.data(), at, out.size()); });
  }

  Status look_at(uint64_t offset, size_t length, const std::function<void(std::span<const uint8_t>)>& look) override {
    return under_guard(offset, length, [&](const uint8_t* at) { look(std::span<const uint8_t>(at, length)); });
  }

  // Prefetch instructions never fault: a page the file no longer has is
  // passed over.
  void prefetch(uint64_t offset, size_t length) override {
    if (length == 0 || offset > length_ || length > length_ - offset) return;
    constexpr size_t kLine = 64;
    const uint8_t* from = base_ + offset;
    for (size_t at = 0; at < length; at += kLine) __builtin_prefetch(from + at);
    __builtin_prefetch(from + length - 1);
  }

 private:
  // Runs touch(the address of `offset`) over the `length` bytes there,
  // which must lie within the view, under a guard: a fault on a page the
  // file no longer has ends `touch` at once and fails the call.
  template <typename Touch>
  Status under_guard(uint64_t offset, uint64_t length, Touch&& touch) {
    if (offset > length_ || length > length_ - offset)
      return system_error(EINVAL, "reading past the view of " + path_);
    Guard guard{base_, base_ + length_, {}};
    Guard* const outer = guarded;
    if (sigsetjmp(guard.back, 0) != 0) {
      guarded = outer;
      return system_error(EIO, "reading " + path_ + ", which another program cut short,");
    }
    guarded = &guard;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    try {
      touch(base_ + offset);
    } catch (...) {
      guarded = outer;
      throw;
    }
    std::atomic_signal_fence(std::memory_order_seq_cst);
    guarded = outer;
    return Status();
  }

  const uint8_t* base_;
  uint64_t length_;
  std::string path_;
};

}  // namespace

std::unique_ptr<FileView> view_of_descriptor(int descriptor, const std::string& path, uint64_t length) {
  if (length == 0 || length > uint64_t(SIZE_MAX) || !on_local_disk(descriptor)) return nullptr;
  guard_bus_errors();
  void* base = ::mmap(nullptr, size_t(length), PROT_READ, MAP_SHARED, descriptor, 0);
  if (base == MAP_FAILED) return nullptr;
  return std::make_unique<PosixFileView>(static_cast<const uint8_t*>(base), length, path);
}

}  // namespace platform

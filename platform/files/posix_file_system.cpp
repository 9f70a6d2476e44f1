// POSIX implementation of the file door: retries interrupted calls, moves
// whole transfers through the one transfer loop, and uses open-file-
// description locks so that closing one descriptor drops no lock of
// another. Views are shared mappings (posix_file_view.h).
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/files/file_system.h"
#include "platform/files/posix_file_view.h"
#include "platform/core/transfer_loop.h"

namespace platform {
namespace {

// Callers pass errno straight from the failed call; the message then reads like "reading /tmp/a".
Status failed(int error, const char* what, const std::string& path) {
  return system_error(error, std::string(what) + " " + path);
}

// Gives "/a" for "/a/b", "/" for "/a" and "." for a bare name, so the result can always be opened
// as a directory.
std::string directory_of(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Owns its descriptor from construction until close() or destruction. The calls that take an
// offset leave the descriptor's own position alone, while read and write use and move it.
class PosixFile final : public File {
 public:
  PosixFile(int fd, std::string path) : fd_(fd), path_(std::move(path)), local_(on_local_disk(fd)) {}
  ~PosixFile() override { close(); }
  int descriptor() const { return fd_; }

  // Each round starts where the last one stopped: with 60 of 100 bytes done, pread is asked for 40
  // at offset + 60. Off a local disk the cached pages go first, or the read could return stale
  // bytes.
  Status read_at(uint64_t offset, std::span<uint8_t> buf, size_t* got) override {
    if (!local_) forget_cached(offset, buf.size());
    const int error = transfer_fully(
        Direction::kReading, buf.size(),
        [&](size_t done) { return ::pread(fd_, buf.data() + done, buf.size() - done, off_t(offset + done)); }, got);
    return error == 0 ? Status() : failed(error, "reading", path_);
  }

  // Reads from the descriptor's own position, so it also serves pipes, on which pread fails.
  // Nothing cached is dropped here, unlike in read_at.
  Status read(std::span<uint8_t> buf, size_t* got) override {
    const int error = transfer_fully(
        Direction::kReading, buf.size(), [&](size_t done) { return ::read(fd_, buf.data() + done, buf.size() - done); },
        got);
    return error == 0 ? Status() : failed(error, "reading", path_);
  }

  // Linux appends on a descriptor opened with O_APPEND whatever offset pwrite is given, so the
  // offset counts only for files opened in a mode other than kAppend.
  Status write_at(uint64_t offset, std::span<const uint8_t> data) override {
    size_t put = 0;
    const int error = transfer_fully(
        Direction::kWriting, data.size(),
        [&](size_t done) { return ::pwrite(fd_, data.data() + done, data.size() - done, off_t(offset + done)); },
        &put);
    return error == 0 ? Status() : failed(error, "writing", path_);
  }

  Status write(std::span<const uint8_t> data) override {
    size_t put = 0;
    const int error = transfer_fully(
        Direction::kWriting, data.size(), [&](size_t done) { return ::write(fd_, data.data() + done, data.size() - done); },
        &put);
    return error == 0 ? Status() : failed(error, "writing", path_);
  }

  Status size(uint64_t* size) override {
    if (!local_) return size_from_the_file_system(size);
    struct stat st;
    if (::fstat(fd_, &st) != 0) return failed(errno, "examining", path_);
    *size = uint64_t(st.st_size);
    return Status();
  }

  // Cuts the file or extends it with zero bytes; the descriptor's position does not move.
  Status truncate(uint64_t size) override {
    while (::ftruncate(fd_, off_t(size)) != 0) {
      if (errno != EINTR) return failed(errno, "truncating", path_);
    }
    return Status();
  }

  // fdatasync flushes the data and what is needed to read it back, such as a new size, but may
  // leave out timestamps.
  Status sync() override {
    while (::fdatasync(fd_) != 0) {
      if (errno != EINTR) return failed(errno, "flushing", path_);
    }
    return Status();
  }

  Status write_through(uint64_t offset, std::span<const uint8_t> data) override {
    // One write that reaches the disk (as with O_DSYNC); where the system
    // cannot, a write and a flush of the file.
    size_t put = 0;
    const int error = transfer_fully(
        Direction::kWriting, data.size(),
        [&](size_t done) {
          // iovec has no const form; the write only reads from these bytes.
          iovec part{const_cast<uint8_t*>(data.data() + done), data.size() - done};
          return ::pwritev2(fd_, &part, 1, off_t(offset + done), RWF_DSYNC);
        },
        &put);
    // These errors can mean that the kernel lacks the call or the file system refuses the flag.
    // The fallback goes on after the `put` bytes already written, and the flush then covers the
    // rest.
    if (error == ENOSYS || error == EOPNOTSUPP || error == EINVAL) {
      Status s = write_at(offset + put, data.subspan(put));
      return s.ok() ? sync() : s;
    }
    return error == 0 ? Status() : failed(error, "writing", path_);
  }

  // Starts writing dirty pages out from offset 0 to the end of the file (a length of 0 means that)
  // and does not wait for them. It promises nothing about a crash; sync() is still needed for
  // that.
  void start_sync() override { ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE); }

  bool regular() override {
    struct stat st;
    return ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode);
  }

  // May give nullptr, for instance for a length of 0 or a file not on a local disk, so a caller
  // needs plain reads to fall back on. The mapping stays valid after this file is closed.
  std::unique_ptr<FileView> view(uint64_t length) override { return view_of_descriptor(fd_, path_, length); }

  // Compares device and inode, so another hard link or a symbolic link to the file counts as its
  // name. It turns false once a different file has been renamed over `path`.
  bool named_by(const std::string& path) override {
    struct stat mine, named;
    return ::fstat(fd_, &mine) == 0 && ::stat(path.c_str(), &named) == 0 && mine.st_dev == named.st_dev &&
           mine.st_ino == named.st_ino;
  }

  // Never waits: a lock held elsewhere gives an ok status with *granted false. On an error
  // *granted is left unset, so check the status first.
  Status lock_file(LockKind kind, bool* granted) override {
    int op = (kind == LockKind::kShared ? LOCK_SH : LOCK_EX) | LOCK_NB;
    while (::flock(fd_, op) != 0) {
      if (errno == EINTR) continue;
      if (errno == EWOULDBLOCK) {
        *granted = false;
        return Status();
      }
      return failed(errno, "locking", path_);
    }
    *granted = true;
    return Status();
  }

  // A length of 0 locks from `start` to the end of the file, however far it grows. With `wait` the
  // call returns only once the lock is granted or fails; without it, a conflict is an ok status
  // with *granted false.
  Status lock_range(uint64_t start, uint64_t length, LockKind kind, bool wait, bool* granted) override {
    // Zeroed because the open-file-description commands require l_pid to be 0 and fail with EINVAL
    // otherwise.
    struct flock fl {};
    fl.l_type = short(kind == LockKind::kShared ? F_RDLCK : F_WRLCK);
    fl.l_whence = SEEK_SET;
    fl.l_start = off_t(start);
    fl.l_len = off_t(length);
    while (::fcntl(fd_, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl) != 0) {
      if (errno == EINTR) continue;
      if (!wait && (errno == EAGAIN || errno == EACCES)) {
        *granted = false;
        return Status();
      }
      return failed(errno, "locking", path_);
    }
    *granted = true;
    return Status();
  }

  // Unlocking the middle of a locked range leaves both ends locked, and unlocking bytes that were
  // not locked succeeds.
  Status unlock_range(uint64_t start, uint64_t length) override {
    struct flock fl {};
    fl.l_type = F_UNLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = off_t(start);
    fl.l_len = off_t(length);
    while (::fcntl(fd_, F_OFD_SETLK, &fl) != 0) {
      if (errno != EINTR) return failed(errno, "unlocking", path_);
    }
    return Status();
  }

  Status close() override {
    if (fd_ < 0) return Status();
    const int fd = fd_;
    // Cleared before the call, so that a second close, such as the destructor's, cannot hit a
    // number the system has since given to another file.
    fd_ = -1;
    // Linux has released the descriptor even when close reports EINTR, so that counts as closed
    // and is not tried again.
    if (::close(fd) != 0 && errno != EINTR) return failed(errno, "closing", path_);
    return Status();
  }

 private:
  // Is -1 once closed.
  int fd_;
  std::string path_;
  bool local_;   // else another program's writes may reach this machine's cache late

  // A file system in user space or on a network may keep pages that
  // changed underneath it (written beside the mount, or by another
  // machine). The pages a read touches are dropped first, whole, so that
  // the read asks the file system; a drop only takes whole pages.
  void forget_cached(uint64_t offset, size_t length) {
    static const uint64_t page = uint64_t(::sysconf(_SC_PAGESIZE));
    // Rounds outwards to whole pages: with 4096-byte pages, 100 bytes at offset 5000 drop the
    // range from 4096 to 8192.
    const uint64_t from = offset / page * page;
    const uint64_t to = (offset + length + page - 1) / page * page;
    (void)::posix_fadvise(fd_, off_t(from), off_t(to - from), POSIX_FADV_DONTNEED);
  }

  // Such a file system also keeps the size it last heard for a while: it
  // is asked again. (A size that changed drops the cached pages too.)
  Status size_from_the_file_system(uint64_t* size) {
    struct statx st;
    // The empty path with AT_EMPTY_PATH asks about the descriptor itself, so a renamed or removed
    // file is still found.
    if (::statx(fd_, "", AT_EMPTY_PATH | AT_STATX_FORCE_SYNC, STATX_SIZE, &st) != 0)
      return failed(errno, "examining", path_);
    *size = st.stx_size;
    return Status();
  }
};

int open_flags(OpenMode mode) {
  // A child started with exec does not inherit the descriptor, and opening a terminal does not
  // make it the controlling one.
  const int always = O_CLOEXEC | O_NOCTTY;
  switch (mode) {
    case OpenMode::kReadWrite: return always | O_RDWR;
    case OpenMode::kReadOnly: return always | O_RDONLY;
    // Empties an existing file, but fails if the last part of the name is a symbolic link, so no
    // file behind a link is truncated.
    case OpenMode::kCreate: return always | O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW;
    case OpenMode::kReadWriteOrNew: return always | O_RDWR | O_CREAT;
    case OpenMode::kAppend: return always | O_WRONLY | O_APPEND | O_CREAT;
    // Fails if the name exists in any form, a dangling link included.
    case OpenMode::kCreateNew: return always | O_RDWR | O_CREAT | O_EXCL;
    // Neither creates nor truncates. Without O_NONBLOCK, opening a pipe that has no reader would
    // hang; with it the open fails with ENXIO, which TextFileReplacement reports as no program
    // reading from it.
    case OpenMode::kWriteInPlace: return always | O_WRONLY | O_NONBLOCK;
  }
  return always | O_RDONLY;
}

class PosixFileSystem final : public FileSystem {
 public:
  Status open(const std::string& path, OpenMode mode, std::unique_ptr<File>* file) override {
    int fd;
    // Matters only when the open creates the file. A kCreateNew file stays private to its owner
    // until give_standing widens it; the others are cut by the umask, to 0644 under 022.
    const mode_t permissions = mode == OpenMode::kCreateNew ? 0600 : 0666;
    do {
      fd = ::open(path.c_str(), open_flags(mode), permissions);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return failed(errno, "opening", path);
    // Opened without waiting for a pipe's reader, it is written waiting.
    if (mode == OpenMode::kWriteInPlace) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    *file = std::make_unique<PosixFile>(fd, path);
    return Status();
  }

  // Follows links, so a dangling link counts as missing.
  bool exists(const std::string& path) override { return ::access(path.c_str(), F_OK) == 0; }

  bool appendable(const std::string& path) override {
    // Opening without O_CREAT tests the permission without making or changing a file, and
    // O_NONBLOCK keeps a pipe without a reader from blocking the test.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
      ::close(fd);
      return true;
    }
    if (errno != ENOENT) return false;
    // For a missing file, the directory must allow both making entries (W_OK) and reaching them
    // (X_OK).
    return ::access(directory_of(path).c_str(), W_OK | X_OK) == 0;
  }

  // Replaces an existing `to` in one step, so other programs see the old file or the new one. Both
  // names must be on the same file system.
  Status rename(const std::string& from, const std::string& to) override {
    if (::rename(from.c_str(), to.c_str()) != 0) return failed(errno, "renaming", from);
    return Status();
  }

  Status remove(const std::string& path) override {
    // A file already gone counts as removed.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return failed(errno, "removing", path);
    return Status();
  }

  // Takes the path of a file and flushes the directory holding it, which makes a finished rename
  // or creation there survive a crash.
  Status sync_directory(const std::string& path) override {
    std::string dir = directory_of(path);
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return failed(errno, "opening directory", dir);
    int rc;
    do {
      rc = ::fsync(fd);
    } while (rc != 0 && errno == EINTR);
    // Saved before close, which may overwrite it.
    int err = errno;
    ::close(fd);
    // EINVAL comes from file systems that cannot flush a directory, and counts as success.
    if (rc != 0 && err != EINVAL) return failed(err, "flushing directory", dir);
    return Status();
  }

  std::string absolute(const std::string& path) override {
    char buf[PATH_MAX];
    // realpath needs the whole path to exist; otherwise the path is returned as given, which may
    // still be relative.
    if (::realpath(path.c_str(), buf) != nullptr) return buf;
    return path;
  }

  FileStanding standing(const std::string& path) override {
    struct stat st;
    // Any failure of stat gives the default standing, not only a missing name. Links are followed.
    if (::stat(path.c_str(), &st) != 0) return FileStanding{};
    const FileKind kind = S_ISREG(st.st_mode) ? FileKind::kRegular
                          : S_ISDIR(st.st_mode) ? FileKind::kDirectory
                                                : FileKind::kOther;
    return FileStanding{kind, uint32_t(st.st_mode & 07777), int64_t(st.st_uid), int64_t(st.st_gid)};
  }

  Status give_standing(const std::string& path, const FileStanding& standing) override {
    mode_t permissions = mode_t(standing.permissions);
    if (standing.kind == FileKind::kMissing) {
      // The umask can be read only by setting it, so the second call puts it back. A replacement
      // for a missing file thus ends with the permissions of an ordinary new one: 0644 under 022.
      const mode_t mask = ::umask(0);
      ::umask(mask);
      permissions = 0666 & ~mask;
    } else {
      // The owner first: a change of owner clears the set-id bits. Only
      // what this process may do: another user's file becomes this user's.
      if (::chown(path.c_str(), uid_t(standing.owner), gid_t(-1)) != 0 && errno != EPERM)
        return failed(errno, "giving an owner to", path);
      // Set apart from the owner, so that a refused owner does not cost the file its group; -1
      // leaves the other id as it is.
      if (::chown(path.c_str(), uid_t(-1), gid_t(standing.group)) != 0 && errno != EPERM)
        return failed(errno, "giving a group to", path);
    }
    // Comes last, so that set-id bits cleared by a change of owner or group are set again.
    if (::chmod(path.c_str(), permissions) != 0) return failed(errno, "giving permissions to", path);
    return Status();
  }

  // Follows links by hand because the final name may not exist yet, and realpath would fail on it.
  // Only the last part of the path is resolved.
  std::string link_end(const std::string& path) override {
    std::string at = path;
    // Bounds a chain that loops; after 40 links the original path is returned.
    for (int step = 0; step < 40; ++step) {
      char target[PATH_MAX];
      const ssize_t length = ::readlink(at.c_str(), target, sizeof target - 1);
      // readlink fails on anything that is not a link, a missing name included: the chain ends
      // here.
      if (length < 0) return at;
      const std::string next(target, size_t(length));
      const size_t slash = at.rfind('/');
      // A relative target counts from the link's own directory: "/etc/a" pointing to "b/c" leads
      // to "/etc/b/c".
      at = next.front() == '/' || slash == std::string::npos ? next : at.substr(0, slash + 1) + next;
    }
    return path;
  }
};

}  // namespace

int this_process() { return int(::getpid()); }

// Signal 0 only checks that the process exists; EPERM means it does but belongs to another user.
// Numbers of 0 and below would address process groups, so they are ruled out first.
bool process_running(int process) { return process > 0 && (::kill(pid_t(process), 0) == 0 || errno == EPERM); }

// The kernel makes a new boot id at each start of the system. It is read once and kept for the
// life of the process; an empty result means that it could not be read.
std::string this_system_start() {
  static const std::string start = [] {
    std::string id;
    const int fd = ::open("/proc/sys/kernel/random/boot_id", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return id;
    char buf[64];
    size_t got = 0;
    transfer_fully(
        Direction::kReading, sizeof buf, [&](size_t done) { return ::read(fd, buf + done, sizeof buf - done); },
        &got);
    ::close(fd);
    id.assign(buf, got);
    while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.pop_back();
    return id;
  }();
  return start;
}

// Built on first use and shared by all callers; it holds no state of its own.
FileSystem& posix_file_system() {
  static PosixFileSystem fs;
  return fs;
}

// Takes over the descriptor, which the returned file closes. The name serves for messages and need
// not be a real path.
std::unique_ptr<File> posix_file_of_descriptor(int descriptor, std::string name) {
  return std::make_unique<PosixFile>(descriptor, std::move(name));
}

}  // namespace platform

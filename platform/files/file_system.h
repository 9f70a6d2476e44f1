// The only door to files: opening, reading and writing at an offset or
// where the file stands, read-only views of files on local disks, sizes,
// flushing, whole-file and byte-range locks, rename and remove. The real
// implementation is plain POSIX (posix_file_system.cpp); crash tests put a
// fault-injecting one in its place (faulty_file_system.h). Failures are
// platform Status values carrying the system's error number; callers choose
// what a failure means to them.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/status.h"

namespace platform {

enum class OpenMode {
  kReadWrite,        // an existing file, read and write
  kReadOnly,         // an existing file, read only
  kCreate,           // create or truncate, read and write; never through a symbolic link (ELOOP)
  kReadWriteOrNew,   // an existing file kept as it is, or else a new one; read and write
  kAppend,           // write only, every write at the end; created when missing
  kCreateNew,        // a new file made by this open alone (EEXIST when the name is taken, a link too),
                     // read and write, open to its owner only until it is given a standing
  kWriteInPlace,     // an existing device or pipe, write only, where it stands (a pipe no program reads: ENXIO)
};

// What a path names, its symbolic links followed.
enum class FileKind {
  kMissing,
  kRegular,
  kDirectory,
  kOther,  // a device, a pipe or a socket
};

// What a new file that takes the place of another keeps of it, so that the
// replacement is as open to others as the file was.
struct FileStanding {
  FileKind kind = FileKind::kMissing;
  uint32_t permissions = 0;  // the mode's permission bits (07777)
  int64_t owner = -1;
  int64_t group = -1;
};

enum class LockKind { kShared, kExclusive };

// A read-only view of the first bytes of a file through a mapping of its
// pages: every write to the file by any process on this machine shows in
// it at once, and a read costs no system call. A read of bytes the file no
// longer has (another program cut it short) fails with EIO instead of
// ending the program.
class FileView {
 public:
  virtual ~FileView() = default;
  virtual uint64_t length() const = 0;
  // Copies out.size() bytes at `offset`; they must lie within length().
  virtual Status read(uint64_t offset, std::span<uint8_t> out) = 0;
  // Hands the `length` bytes at `offset` (within length()) to `look`
  // where they lie, without copying them, for a scan of much of the file.
  // A fault on a page the file no longer has (another program cut it
  // short) ends `look` at once and fails the call, so `look` must leave
  // nothing half done when it is cut short: no allocation it alone owns,
  // no lock taken, no object built that has to be destroyed.
  virtual Status look_at(uint64_t offset, size_t length, const std::function<void(std::span<const uint8_t>)>& look);
  // Asks for the bytes at `offset` to be brought into the processor's
  // cache, for a read soon after; only a hint, it never fails nor faults.
  virtual void prefetch(uint64_t offset, size_t length) {
    (void)offset;
    (void)length;
  }
};

class File {
 public:
  virtual ~File() = default;
  // Reads up to buf.size() bytes at `offset`; *got is less at the end of the file.
  virtual Status read_at(uint64_t offset, std::span<uint8_t> buf, size_t* got) = 0;
  // Reads up to buf.size() bytes where the file stands, from its start on
  // (the next bytes of a pipe or device, which have no offsets); *got is
  // less only at the end. A file that reads only at offsets (a stand-in of
  // a test) fails with ESPIPE.
  virtual Status read(std::span<uint8_t> buf, size_t* got) {
    (void)buf;
    *got = 0;
    return system_error(ESPIPE, "reading where the file stands");
  }
  // Writes all of `data` at `offset` (a short write is an error).
  virtual Status write_at(uint64_t offset, std::span<const uint8_t> data) = 0;
  // Writes all of `data` where the file stands: at its end when opened to
  // append, into the stream of a device or pipe.
  virtual Status write(std::span<const uint8_t> data) = 0;
  virtual Status size(uint64_t* size) = 0;
  virtual Status truncate(uint64_t size) = 0;
  // Returns when the file's data has reached the disk.
  virtual Status sync() = 0;
  // Writes all of `data` at `offset` and returns when those bytes, and
  // what finding them needs (the file's size), have reached the disk; the
  // file's other written bytes need not have. One flush, of less.
  virtual Status write_through(uint64_t offset, std::span<const uint8_t> data) {
    Status s = write_at(offset, data);
    return s.ok() ? sync() : s;
  }
  // Starts writing the file's changed data to the disk and returns at once,
  // so that a later sync() has less to wait for; only sync() makes it sure.
  virtual void start_sync() {}
  // Whether it is a plain file (not a device, pipe or directory).
  virtual bool regular() = 0;
  // A view of the file's first `length` bytes (more than 0), or nullptr
  // where there is none to be had: a file on a network or user-space file
  // system (where another machine's writes need not show in a mapping), a
  // stand-in file of a test, a mapping the system refused.
  virtual std::unique_ptr<FileView> view(uint64_t length) {
    (void)length;
    return nullptr;
  }
  // Whether `path` still names this open file, and not another file that
  // was renamed over it (nor nothing, when it was removed).
  virtual bool named_by(const std::string& path) = 0;
  // Whole-file flock without waiting; *granted false when another holds it.
  virtual Status lock_file(LockKind kind, bool* granted) = 0;
  // Byte-range lock of this open file description (never of the process);
  // `wait` blocks until granted, otherwise *granted tells.
  virtual Status lock_range(uint64_t start, uint64_t length, LockKind kind, bool wait, bool* granted) = 0;
  virtual Status unlock_range(uint64_t start, uint64_t length) = 0;
  // Closes the file now, telling whether the system reported an error (as
  // a network file system may); the destructor closes a file not closed.
  virtual Status close() = 0;

  // Text and bytes held in a string.
  Status write(std::string_view text) {
    return write(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  }
};

// The start of the system this process runs on (its boot identifier).
std::string this_system_start();
// This process's number, and whether a process of that number runs on
// this machine (for marks a program leaves in shared files while it works).
int this_process();
bool process_running(int process);

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual Status open(const std::string& path, OpenMode mode, std::unique_ptr<File>* file) = 0;
  // A file of that name, or a link to one.
  virtual bool exists(const std::string& path) = 0;
  // Whether `path` could be opened to append now, without waiting: an
  // existing file or device that opens for writing, or a missing file in a
  // directory where it may be created.
  virtual bool appendable(const std::string& path) = 0;
  // Renames, replacing a file of the new name.
  virtual Status rename(const std::string& from, const std::string& to) = 0;
  // Removes the file; one that is not there counts as removed.
  virtual Status remove(const std::string& path) = 0;
  // Makes renames and removals in the directory of `path` durable.
  virtual Status sync_directory(const std::string& path) = 0;
  // The full path of an existing file (for journals naming their files).
  virtual std::string absolute(const std::string& path) = 0;
  // The kind, permission bits, owner and group of what `path` names, links
  // followed; kind kMissing when nothing can be found there.
  virtual FileStanding standing(const std::string& path) = 0;
  // Gives the file `path` the permission bits of `standing` and, where this
  // process may (root; or its own files and a group it is in), the owner
  // and group. A standing of kind kMissing gives the bits a new file gets
  // (0666 less the process's umask) and keeps the owner.
  virtual Status give_standing(const std::string& path, const FileStanding& standing) = 0;
  // Where the chain of symbolic links that begins at `path` ends (a link's
  // relative target counts from the link's folder): `path` itself when it
  // is no link. A chain that loops or runs too long ends at `path`.
  virtual std::string link_end(const std::string& path) = 0;
  // Names the system's current start, the same for every process on this
  // machine until the system stops: written pages that the system held but
  // had not yet put on the disk are gone when it changes (a power cut, a
  // crash of the system itself), never before. Empty where it is unknown.
  virtual std::string system_start() { return this_system_start(); }
};

// The process-wide POSIX file system.
FileSystem& posix_file_system();

// A File over a descriptor this process already holds, such as the write
// end of a pipe; it closes the descriptor. `name` names it in errors.
std::unique_ptr<File> posix_file_of_descriptor(int descriptor, std::string name);

// The file system in use: the POSIX one unless a test put another in the
// services' record (platform/core/services.h).
FileSystem& file_system();

}  // namespace platform

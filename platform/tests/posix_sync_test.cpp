// The POSIX file door's flushes reach the system, and their failures come
// back: in a child process whose fdatasync or fsync the system refuses (a
// seccomp filter answers the call with an error), File::sync and
// FileSystem::sync_directory fail with that error, and only then. A write
// through is one write that flushes itself where the system offers it, a
// write and a flush where it does not, and fails as either fails.
#include <gtest/gtest.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <memory>
#include <string>

#include "platform/files/file_system.h"
#include "platform/testing/test_files.h"

namespace platform {
namespace {

#if defined(__x86_64__)
constexpr std::uint32_t kArchitecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr std::uint32_t kArchitecture = AUDIT_ARCH_AARCH64;
#else
constexpr std::uint32_t kArchitecture = 0;
#endif

// Makes system call `number` of this process fail with `error` from now on.
bool refuse_system_call(long number, int error) {
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArchitecture, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(number), 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (static_cast<std::uint32_t>(error) & SECCOMP_RET_DATA)),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
  return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// What the door's two flushes gave in a child that refuses `refused` (0:
// nothing) with `error`.
enum Outcome : int {
  kBothFlushed = 0,
  kFileFlushFailedWithTheError = 1,
  kFileFlushFailedOtherwise = 2,
  kDirectoryFlushFailedWithTheError = 4,
  kDirectoryFlushFailedOtherwise = 8,
  kChildFailed = 64,
};

int flushes_with(long refused, int error, const std::string& folder) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (refused != 0 && !refuse_system_call(refused, error)) ::_exit(kChildFailed);
    std::unique_ptr<File> file;
    const std::string path = folder + "/data";
    const std::uint8_t bytes[] = {'d', 'a', 't', 'a'};
    if (!posix_file_system().open(path, OpenMode::kCreate, &file).ok() || !file->write_at(0, bytes).ok())
      ::_exit(kChildFailed);
    const Status file_flush = file->sync();
    const Status directory_flush = posix_file_system().sync_directory(path);
    int outcome = kBothFlushed;
    if (!file_flush.ok())
      outcome |= file_flush.error().system_error == error ? kFileFlushFailedWithTheError : kFileFlushFailedOtherwise;
    if (!directory_flush.ok())
      outcome |= directory_flush.error().system_error == error ? kDirectoryFlushFailedWithTheError
                                                               : kDirectoryFlushFailedOtherwise;
    ::_exit(outcome);
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return kChildFailed;
  return WEXITSTATUS(status);
}

TEST(PosixSync, FailedFlushesComeBackWithTheirError) {
  if (kArchitecture == 0) GTEST_SKIP() << "no seccomp filter written for this processor";
  testing::ScratchDirectory dir;
  struct Case {
    const char* what;
    long refused;   // 0: none
    int error;
    int outcome;
  } cases[] = {
      {"nothing refused", 0, 0, kBothFlushed},
      {"fdatasync fails: the file's flush", SYS_fdatasync, EIO, kFileFlushFailedWithTheError},
      {"fsync fails: the directory's flush", SYS_fsync, EIO, kDirectoryFlushFailedWithTheError},
      {"fsync fails for want of space", SYS_fsync, ENOSPC, kDirectoryFlushFailedWithTheError},
      {"a directory that cannot be flushed (EINVAL) counts as flushed", SYS_fsync, EINVAL, kBothFlushed},
  };
  for (const Case& c : cases) EXPECT_EQ(flushes_with(c.refused, c.error, dir.path()), c.outcome) << c.what;
}

// What a write through gave in a child that refuses each of `refused`
// with its error: 0 when the bytes are in the file and it succeeded, else
// the error it failed with (kChildFailed when the child could not try).
int write_through_with(std::initializer_list<std::pair<long, int>> refused, const std::string& folder) {
  const pid_t child = ::fork();
  if (child == 0) {
    const std::string path = folder + "/through";
    std::unique_ptr<File> file;
    if (!posix_file_system().open(path, OpenMode::kCreate, &file).ok()) ::_exit(kChildFailed);
    for (const auto& [number, error] : refused)
      if (!refuse_system_call(number, error)) ::_exit(kChildFailed);
    const std::uint8_t bytes[] = {'t', 'h', 'r', 'o', 'u', 'g', 'h'};
    const Status written = file->write_through(3, bytes);
    if (!written.ok()) ::_exit(written.error().system_error);
    std::uint8_t back[10] = {};
    size_t got = 0;
    if (!file->read_at(0, back, &got).ok() || got != 10 || std::memcmp(back + 3, bytes, sizeof bytes) != 0)
      ::_exit(kChildFailed);
    ::_exit(0);
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return kChildFailed;
  return WEXITSTATUS(status);
}

TEST(PosixSync, AWriteThroughWritesAndFlushesWhereTheSystemLacksTheFlushingWrite) {
  if (kArchitecture == 0) GTEST_SKIP() << "no seccomp filter written for this processor";
  testing::ScratchDirectory dir;
  EXPECT_EQ(write_through_with({}, dir.path()), 0) << "the flushing write";
  EXPECT_EQ(write_through_with({{SYS_pwritev2, ENOSYS}}, dir.path()), 0) << "a system without pwritev2";
  EXPECT_EQ(write_through_with({{SYS_pwritev2, EOPNOTSUPP}}, dir.path()), 0) << "a file system without its flag";
  EXPECT_EQ(write_through_with({{SYS_pwritev2, EIO}}, dir.path()), EIO) << "the write fails";
  EXPECT_EQ(write_through_with({{SYS_pwritev2, ENOSYS}, {SYS_fdatasync, EIO}}, dir.path()), EIO)
      << "the flush after a plain write fails";
}

}  // namespace
}  // namespace platform

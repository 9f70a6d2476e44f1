/*
 * Walks one folder without descending into it, flushing each regular file it can open before
 * advising the kernel to let its pages go.
 */
#include "bench/kit/cached_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace bench {

std::string drop_cached_files(const std::string& dir) {
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return "cannot list " + dir + ": " + std::strerror(errno);
  // One file's failure does not end the walk: the rest are still dropped, and the last failure is
  // the one returned.
  std::string error;
  while (const dirent* e = ::readdir(d)) {
    const std::string path = dir + "/" + e->d_name;
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    // Written pages stay in the cache until they are on the disk.
    if (::fdatasync(fd) != 0 || ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED) != 0)
      error = "cannot drop " + path + " from the cache";
    ::close(fd);
  }
  ::closedir(d);
  return error;
}

}  // namespace bench

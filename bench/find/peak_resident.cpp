// Runs a program and tells its peak memory: its own (the private pages of
// heap and stacks, sampled every 0.1 ms from /proc) and all its resident
// pages (the system's peak, which also counts the pages of files it maps,
// such as the data file the search looks at through a view: those are the
// page cache, shared with every other reader). A process started from a
// large one counts the large one's memory until it execs, so the
// benchmark starts the program it measures through this small one.
//
//   peak_resident KIB_FILE PROGRAM [ARGUMENT...]
//
// Writes "OWN_KIB RESIDENT_KIB" to KIB_FILE and ends with the program's
// exit status; the program's output and errors pass through.
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The private resident KiB of process `pid` (RssAnon), or -1 once it is gone.
long private_kib(pid_t pid) {
  const std::string path = "/proc/" + std::to_string(pid) + "/status";
  std::FILE* status = std::fopen(path.c_str(), "r");
  if (status == nullptr) return -1;
  long kib = -1;
  char line[256];
  while (std::fgets(line, sizeof line, status) != nullptr)
    if (std::sscanf(line, "RssAnon: %ld kB", &kib) == 1) break;
  std::fclose(status);
  return kib;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: peak_resident KIB_FILE PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  const pid_t child = ::fork();
  if (child == 0) {
    ::execv(argv[2], argv + 2);
    std::perror(argv[2]);
    ::_exit(127);
  }
  if (child < 0) return 127;
  long own = 0;
  int status = 0;
  rusage usage{};
  for (;;) {
    const pid_t ended = ::wait4(child, &status, WNOHANG, &usage);
    if (ended == child) break;
    if (ended < 0) return 127;
    const long now = private_kib(child);
    if (now > own) own = now;
    const timespec pause{0, 100 * 1000};
    ::nanosleep(&pause, nullptr);
  }
  std::FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr) return 127;
  std::fprintf(out, "%ld %ld\n", own, usage.ru_maxrss);
  std::fclose(out);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 127;
}

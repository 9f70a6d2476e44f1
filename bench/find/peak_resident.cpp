// Runs a program and tells its peak resident memory. A process started
// from a large one counts the large one's memory as its own until it
// execs (the system's peak of a process is the greater of both), so the
// benchmark starts the program it measures through this small one.
//
//   peak_resident KIB_FILE PROGRAM [ARGUMENT...]
//
// Writes the peak in KiB to KIB_FILE and ends with the program's exit
// status; the program's output and errors pass through.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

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
  int status = 0;
  rusage usage{};
  if (child < 0 || ::wait4(child, &status, 0, &usage) != child) return 127;
  std::FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr) return 127;
  std::fprintf(out, "%ld\n", usage.ru_maxrss);
  std::fclose(out);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 127;
}

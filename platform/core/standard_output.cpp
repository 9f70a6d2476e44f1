#include "platform/core/standard_output.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace platform {
namespace {

// The stream whose failure was told last: a later check of it finds its
// error flag still set, and it is told once.
std::FILE* told_of = nullptr;

void tell_write_error(std::string_view program, int error) {
  const std::string name(program);
  if (error != 0) {
    std::fprintf(stderr, "%s: write error: %s\n", name.c_str(), std::strerror(error));
  } else {
    std::fprintf(stderr, "%s: write error\n", name.c_str());
  }
}

}  // namespace

bool output_arrived(std::string_view program, std::FILE* out) {
  errno = 0;
  const bool flushed = std::fflush(out) == 0;
  const int error = errno;
  if (flushed && std::ferror(out) == 0) return true;
  if (out != told_of) tell_write_error(program, error);
  told_of = out;
  return false;
}

int close_standard_output(std::string_view program, int status, std::FILE* out) {
  bool arrived = output_arrived(program, out);
  if (out == told_of) told_of = nullptr;  // the stream is gone
  errno = 0;
  const bool closed = std::fclose(out) == 0;
  const int error = errno;
  if (arrived && !closed) {
    tell_write_error(program, error);
    arrived = false;
  }
  return arrived || status != 0 ? status : 1;
}

}  // namespace platform

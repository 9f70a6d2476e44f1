/*
 * Finds the running program's directory through /proc/self/exe, and from it the directory of the
 * shipped files. shipped_files_directory() asks own_program_directory(), so a pretended directory
 * moves both.
 */
#include "platform/programs/program_location.h"

#include <sys/stat.h>

#include <cstdlib>
#include <memory>

namespace platform {
namespace {

// The way from the programs' directory to the shipped files, as the build
// installs them (SUITE_DATA_FROM_BIN, from the top CMakeLists).
constexpr const char* kShippedFromPrograms = SUITE_DATA_FROM_BIN;

// There are two levels of "nothing": no Pretended at all means the system is asked, while a
// Pretended with an empty directory means that there is none.
struct Pretended {
  std::optional<std::string> directory;
};
std::optional<Pretended> pretended;

std::optional<std::string> real_program_directory() {
  // Given nullptr, realpath() allocates its result, which must go back through free().
  const std::unique_ptr<char, decltype(&std::free)> path(::realpath("/proc/self/exe", nullptr), &std::free);
  if (!path) return std::nullopt;
  std::string directory = path.get();
  const std::size_t slash = directory.rfind('/');
  if (slash == std::string::npos) return std::nullopt;
  // /usr/bin/prog gives /usr/bin; for /prog the slash is at 0 and is kept, giving "/" and not an
  // empty string.
  directory.resize(slash == 0 ? 1 : slash);
  return directory;
}

// The canonical path of a directory that is there.
std::optional<std::string> existing_directory(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return std::nullopt;
  const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
  if (!real) return std::nullopt;
  return std::string(real.get());
}

}  // namespace

std::optional<std::string> own_program_directory() {
  if (pretended) return pretended->directory;
  // Asked once and kept for the run, a failure included. The pretended directory is tested before
  // it, so it takes effect even after this has been filled.
  static const std::optional<std::string> directory = real_program_directory();
  return directory;
}

std::optional<std::string> shipped_files_directory() {
  const std::optional<std::string> programs = own_program_directory();
  if (!programs) return std::nullopt;
  return existing_directory(*programs + (programs->back() == '/' ? "" : "/") + kShippedFromPrograms);
}

void pretend_program_directory(std::optional<std::string> directory) { pretended = Pretended{std::move(directory)}; }

}  // namespace platform

/*
 * Gives tests files on disk, settings that do not look at the environment, and a current directory
 * or standard input of their own. The classes make their change in the constructor and undo it in
 * the destructor. The current directory and descriptor 0 belong to the whole process, so nested
 * objects must end in reverse order.
 */
#include "platform/testing/test_files.h"

#include "platform/testing/fixed_volumes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace platform::testing {

ScratchDirectory::ScratchDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "platform-test-XXXXXX").string();
  // mkdtemp writes the name it chose over the X's in place, so `pattern` holds the real path only
  // after this call.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

ScratchDirectory::~ScratchDirectory() {
  // With an error_code remove_all reports failure without a filesystem exception, which must not
  // leave a destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void write_file(const std::string& path, std::string_view content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  // Also catches a file that could not be opened, as the stream is then already in a failed state.
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  // A file that cannot be opened gives an empty string, the same as an empty file.
  content << in.rdbuf();
  return content.str();
}

void write_script(const std::string& path, std::string_view body) {
  write_file(path, "#!/bin/sh\n" + std::string(body) + "\n");
  ::chmod(path.c_str(), 0755);
}

void make_directory(const std::string& path) { std::filesystem::create_directories(path); }

Settings settings_with(std::map<std::string, std::string, std::less<>> variables,
                       std::shared_ptr<const Volumes> volumes) {
  if (!volumes) volumes = std::make_shared<FixedVolumes>(std::vector<MountedVolume>{}, 0);
  return Settings(
      [variables = std::move(variables)](std::string_view name) -> std::optional<std::string> {
        const auto found = variables.find(name);
        if (found == variables.end()) return std::nullopt;
        return found->second;
      },
      std::move(volumes));
}

InDirectory::InDirectory(const std::string& directory) : before_(std::filesystem::current_path().string()) {
  std::filesystem::current_path(directory);
}

InDirectory::~InDirectory() { std::filesystem::current_path(before_); }

// The duplicate keeps the old standard input open while descriptor 0 points at the file.
StandardInputFrom::StandardInputFrom(const std::string& path) : saved_(::dup(0)) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  ::dup2(fd, 0);
  ::close(fd);
  std::clearerr(stdin);
}

StandardInputFrom::~StandardInputFrom() {
  ::dup2(saved_, 0);
  ::close(saved_);
  // stdin may still carry the end-of-file mark from the test's file, which would stop later reads.
  std::clearerr(stdin);
}

}  // namespace platform::testing

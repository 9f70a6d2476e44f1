// Scratch directories and files for the tests of the services half.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/settings/settings.h"
#include "platform/settings/volumes.h"

namespace platform::testing {

// A fresh directory, removed with everything in it at the end of the test.
class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::string& path() const { return path_; }
  // `name` inside the directory.
  std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }

 private:
  std::string path_;
};

void write_file(const std::string& path, std::string_view content);
std::string read_file(const std::string& path);
// A shell script with `body` that may be executed.
void write_script(const std::string& path, std::string_view body);
void make_directory(const std::string& path);

// Settings over exactly these variables, and the volumes given (none
// mounted, when not given, so that the machine's media never count).
Settings settings_with(std::map<std::string, std::string, std::less<>> variables,
                       std::shared_ptr<const Volumes> volumes = nullptr);

// Runs the current directory as `directory` for the scope of the object.
class InDirectory {
 public:
  explicit InDirectory(const std::string& directory);
  ~InDirectory();
  InDirectory(const InDirectory&) = delete;
  InDirectory& operator=(const InDirectory&) = delete;

 private:
  std::string before_;
};

// Standard input read from a file for the scope of the object.
class StandardInputFrom {
 public:
  explicit StandardInputFrom(const std::string& path);
  ~StandardInputFrom();
  StandardInputFrom(const StandardInputFrom&) = delete;
  StandardInputFrom& operator=(const StandardInputFrom&) = delete;

 private:
  int saved_;
};

}  // namespace platform::testing

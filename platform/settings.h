// The suite's configuration: environment variables only, read here and
// nowhere else. Each getter reads the variable when asked (no snapshot), and
// an empty value counts as unset, as after DOS's "SET NAME=".
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The value of an environment variable, or nothing when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view name)>;

// Looks variables up in this process's environment.
EnvironmentLookup process_environment();

// Where print jobs go.
struct PrinterSetting {
  enum class Kind {
    append_to_file,  // PRN=/dev/usb/lp0 or PRN=/home/me/printout.prn: each job appended
    pipe_to_command, // PRN=|command args: each job fed to a run of the command
  };
  Kind kind = Kind::pipe_to_command;
  std::string path;                  // append_to_file
  std::vector<std::string> command;  // pipe_to_command: program and its arguments
};

class Settings {
 public:
  explicit Settings(EnvironmentLookup environment = process_environment());

  // Any variable by name (CHAIN passes the name of its directory variable).
  std::optional<std::string> variable(std::string_view name) const;

  // VORNEX: the directory the menu starts the suite's programs from; nothing
  // means the current directory and PATH.
  std::optional<std::string> program_directory() const;
  // PATH, or "/usr/local/bin:/usr/bin:/bin".
  std::string search_path() const;
  // The text editor as program and arguments: ED, else VISUAL, else EDITOR,
  // else "TWRP"; a value with blanks is split at them ("vi -n" runs vi with -n).
  std::vector<std::string> editor_command() const;
  // The command interpreter: COMSPEC, else SHELL, else /bin/sh.
  std::string command_interpreter() const;
  // PRN: a path to append to, or "|command args"; unset, the system print
  // command "lp -o raw".
  PrinterSetting printer() const;
  // NO_COLOR set to anything: show the monochrome palette.
  bool no_color() const;
  // The directory that drive letter `letter` (either case) stands for:
  // SUITE_DRIVE_A .. SUITE_DRIVE_Z; unset, A: and B: are /media/$USER (where
  // removable media are mounted) and C: is the home directory; other letters
  // have none.
  std::optional<std::string> drive_directory(char letter) const;

 private:
  std::optional<std::string> user_name() const;
  std::optional<std::string> home_directory() const;

  EnvironmentLookup environment_;
};

// The blank-separated words of `text` (blanks and tabs; no quoting).
std::vector<std::string> split_words(std::string_view text);

}  // namespace platform

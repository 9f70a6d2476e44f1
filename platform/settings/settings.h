// The suite's configuration: environment variables only, read here and
// nowhere else. Each getter reads the variable when asked (no snapshot), and
// an empty value counts as unset, as after DOS's "SET NAME=".
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/settings/volumes.h"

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
  // The drive map looks at `volumes` for the removable medium.
  explicit Settings(EnvironmentLookup environment = process_environment(),
                    std::shared_ptr<const Volumes> volumes = system_volumes());

  // Any variable by name (CHAIN passes the name of its directory variable).
  std::optional<std::string> variable(std::string_view name) const;

  // VORNEX: the directory the menu starts the suite's programs from; nothing
  // means the current directory and PATH.
  std::optional<std::string> program_directory() const;
  // PATH, or "/usr/local/bin:/usr/bin:/bin".
  std::string search_path() const;
  // The text editor as program and arguments: ED, else VISUAL, else EDITOR;
  // a value with blanks is split at them ("vi -n" runs vi with -n). Empty
  // when none is set (editor_choice.h picks one then).
  std::vector<std::string> editor_command() const;
  // The command interpreter: COMSPEC, else SHELL, else /bin/sh.
  std::string command_interpreter() const;
  // PRN: a path to append to, or "|command args"; unset, the system print
  // command "lp -o raw".
  PrinterSetting printer() const;
  // NO_COLOR set to anything: show the monochrome palette.
  bool no_color() const;
  // TERM: the terminal type, for its terminfo entry.
  std::optional<std::string> terminal_type() const;
  // SUITE_TERMLOG: a file that receives a copy of every byte sent to the
  // terminal (for debugging).
  std::optional<std::string> terminal_log() const;
  // The directory that drive letter `letter` (either case) stands for:
  // SUITE_DRIVE_A .. SUITE_DRIVE_Z; unset, A: and B: are where the one
  // removable medium is mounted, when exactly one is; other letters, and A:
  // and B: with no or several media, have none.
  std::optional<std::string> drive_directory(char letter) const;
  // The mounted file systems the drive map and the DOS commands look at.
  const Volumes& volumes() const { return *volumes_; }

 private:
  std::optional<std::string> removable_medium() const;

  EnvironmentLookup environment_;
  std::shared_ptr<const Volumes> volumes_;
};

// The blank-separated words of `text` (blanks and tabs; no quoting).
std::vector<std::string> split_words(std::string_view text);

}  // namespace platform

// tagsheet: prints the file names of a directory in columns, for disk
// labels and file inventories.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/command/command_interpreter.h"
#include "platform/video/display.h"
#include "platform/keys/key_decoder.h"
#include "platform/core/file_size_signal.h"
#include "platform/core/program_arguments.h"
#include "platform/core/standard_output.h"
#include "platform/devices/system_printer.h"
#include "platform/programs/system_processes.h"
#include "platform/keys/scripted_key_source.h"
#include "platform/keys/terminal_key_source.h"
#include "platform/keys/unicode_to_cp437.h"
#include "platform/video/cp437.h"
#include "platform/video/terminfo_access.h"
#include "tagsheet/command_line.h"
#include "tagsheet/main_loop.h"

namespace {

// Printed by --help only, to standard output before the terminal is taken. -h is not handled with
// it: it passes as a switch, and run_tagsheet draws the usage screen for it.
constexpr const char* kUsage =
    "Usage: tagsheet [SWITCHES] [TARGET]\n"
    "       tagsheet --help | --version\n"
    "Prints the file names of one directory in columns, small enough for a disk\n"
    "label, to the printer (PRN), the screen or a file. TARGET is a directory and\n"
    "file pattern, with a drive letter (A:*.COM) or a plain path (/srv/x); without\n"
    "one the current directory is listed. With no argument at all, the menu.\n"
    "\n"
    "  -s        to the screen             -p        to the printer (the default)\n"
    "  -fFILE    into the file FILE        -#N       N columns (3)\n"
    "  -mN       a left margin of N        -j        a form feed after the listing\n"
    "  -i        in the directory's order  -k        keep the temporary files\n"
    "  -e        without printer codes     -q        the menu after the printout\n"
    "  -t        show each step            -h        the usage screen\n"
    "  --help    show this text and exit   --version show the suite's version\n"
    "\n"
    "See tagsheet(1).\n";

// The answer to --help and --version, or a refused command line: the exit
// status to end with before the terminal is taken; nothing to go on. After
// "--" a word is the target, whatever it looks like.
std::optional<int> answered_on_the_command_line(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (word == "--") break;
    if (word == "--help") {
      std::fputs(kUsage, stdout);
      return platform::close_standard_output("tagsheet", 0);
    }
    if (word == "--version") {
      platform::print_version("tagsheet");
      return platform::close_standard_output("tagsheet", 0);
    }
  }
  const std::vector<std::string> targets = tagsheet::targets_given(argc, argv);
  if (targets.size() > 1) {
    return platform::usage_error("tagsheet", "one directory and file pattern at most, not also " + targets[1]);
  }
  const std::optional<std::string> unknown = tagsheet::unknown_switch(tagsheet::command_tail(argc, argv));
  if (!unknown) return std::nullopt;
  if (*unknown == "-f") return platform::usage_error("tagsheet", "-f needs the file name right after it: -fLIST.TXT");
  return platform::usage_error("tagsheet", "unknown option " + *unknown);
}

// Whether the run may go without a terminal: a command line that writes the
// listing to a file, asking nothing on the way (no menu after it, no
// testing pauses). Its screen is then a headless one, and no key comes.
bool runs_without_a_terminal(std::string_view tail, bool target_given) {
  if (tail.empty() && !target_given) return false;  // the menu
  tagsheet::RunSettings settings;
  settings.run_once = 'Y';
  if (tagsheet::parse_command_line(tail, settings) != tagsheet::ParseOutcome::settings_read) return false;
  return settings.dest == 'F' && settings.run_once == 'Y' && settings.testing == 0;
}

// A message for the error stream, which shows UTF-8: the names in it as the
// screen shows them (a character code page 437 lacks and every control code
// as '?'), so that no name can end the line or ring the bell.
std::string for_error_stream(const std::string& message) {
  return platform::utf8_text_of_cp437(platform::cp437_text_of(message));
}

}  // namespace

int main(int argc, char** argv) {
  platform::ignore_file_size_signal();
  if (const std::optional<int> status = answered_on_the_command_line(argc, argv)) return *status;
  const std::string tail = tagsheet::command_tail(argc, argv);
  const std::vector<std::string> after_dashes = tagsheet::words_after_dashes(argc, argv);
  const std::string target = after_dashes.empty() ? std::string() : after_dashes.front();
  std::string why_not;
  const bool terminal = platform::use_terminal(&why_not);
  if (!terminal && !runs_without_a_terminal(tail, !target.empty())) {
    std::fprintf(stderr, "tagsheet: %s\n", why_not.c_str());
    return 1;
  }
  // The decoder reads terminfo, which answers for this terminal only now.
  platform::ScriptedKeySource no_keys;
  std::optional<platform::TerminalKeySource> terminal_keys;
  if (terminal) {
    terminal_keys.emplace(platform::terminal_input_fd(), platform::KeyDecoder(&platform::terminfo::find_string_cap),
                          &platform::service_terminal_events);
  }
  platform::KeySource& keys = terminal_keys ? static_cast<platform::KeySource&>(*terminal_keys) : no_keys;
  platform::SystemProcesses processes;
  platform::CommandInterpreter dos(processes);
  const std::unique_ptr<platform::Printer> printer = platform::make_system_printer();
  const platform::SystemClock clock;
  tagsheet::CellScreen screen;
  tagsheet::Keyboard keyboard(keys);
  tagsheet::ListingTable table;
  tagsheet::Session session{tagsheet::RunSettings{},
                            screen,
                            keyboard,
                            dos,
                            {[] { platform::release(); }, [] { platform::reclaim(); }},
                            table,
                            *printer,
                            clock,
                            "",
                            ""};

  const tagsheet::Ending ending = tagsheet::run_tagsheet(session, tail, target);
  platform::present();
  // The usage text stays on the terminal, the shell's prompt below it.
  platform::release(ending.usage_shown ? platform::Leave::below_picture : platform::Leave::cursor_in_place);
  if (!ending.message.empty()) std::fprintf(stderr, "%s\n", for_error_stream(ending.message).c_str());
  return ending.exit_code;
}

// Running the user's editor as a child with the terminal lent to it; a
// start that fails is told on the handed-back terminal, with the command
// tried, until the user presses Enter.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "help/viewer/help_editor.h"
#include "platform/programs/processes.h"
#include "platform/programs/system_processes.h"
#include "runtime/services/program_services.h"

namespace {

// The terminal lent for one run; its taking back is held until the caller
// has said on the console what it must say.
class LentTerminal {
 public:
  LentTerminal() : terminal_(runtime::terminal_handover()) {}
  ~LentTerminal() { reclaim(); }
  LentTerminal(const LentTerminal&) = delete;
  LentTerminal& operator=(const LentTerminal&) = delete;

  platform::TerminalHandover handover() {
    return {[this] { release(); }, [] {}};
  }
  void release() {
    if (released_) return;
    terminal_.release();
    released_ = true;
  }
  void reclaim() {
    if (!released_) return;
    terminal_.reclaim();
    released_ = false;
  }

 private:
  platform::TerminalHandover terminal_;
  bool released_ = false;
};

std::string joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
  return text;
}

// "Error from editor call: COMMAND: REASON" and the request for Enter on the
// standard error stream, then the wait for the Enter.
void report_failed_start(const std::vector<std::string>& command, const platform::Error& error) {
  const std::string reason = error.system_error != 0 ? std::strerror(error.system_error) : error.reason;
  std::fprintf(stderr, "Error from editor call: %s: %s\nPress Enter to continue\n", joined(command).c_str(),
               reason.c_str());
  std::fflush(stderr);
  for (int c = std::getchar(); c != '\n' && c != EOF; c = std::getchar()) {
  }
}

}  // namespace

namespace help {

bool run_editor(const std::vector<std::string>& command) {
  LentTerminal terminal;
  const platform::Result<int> ending = platform::processes().run(command, terminal.handover());
  if (ending.ok()) return true;
  terminal.release();
  report_failed_start(command, ending.error());
  return false;
}

}  // namespace help

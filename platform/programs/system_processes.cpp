/*
 * Both ways of starting a program put the terminal handover around it, release before and reclaim
 * after. run() looks the program up before the release, so an unknown name leaves the terminal
 * alone; replace_with() takes a path already found and reaches the reclaim only when execv()
 * failed.
 */
#include "platform/programs/system_processes.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "platform/core/services.h"
#include "platform/programs/spawn.h"

namespace platform {
namespace {

void run_hook(const std::function<void()>& hook) {
  if (hook) hook();
}

// While a child runs in the foreground, Ctrl+C and Ctrl+\ from the lent
// terminal are meant for it; this program ignores them meanwhile, as
// system() does.
class KeyboardSignalsIgnored {
 public:
  KeyboardSignalsIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    // The former handling is saved here, whatever it was, for the destructor to put back.
    sigaction(SIGINT, &ignore, &interrupt_);
    sigaction(SIGQUIT, &ignore, &quit_);
  }
  ~KeyboardSignalsIgnored() {
    sigaction(SIGINT, &interrupt_, nullptr);
    sigaction(SIGQUIT, &quit_, nullptr);
  }
  // A copy's destructor would restore the handling too early.
  KeyboardSignalsIgnored(const KeyboardSignalsIgnored&) = delete;
  KeyboardSignalsIgnored& operator=(const KeyboardSignalsIgnored&) = delete;

 private:
  struct sigaction interrupt_ {};
  struct sigaction quit_ {};
};

}  // namespace

Error SystemProcesses::replace_with(const std::string& path, const TerminalHandover& handover) {
  run_hook(handover.release);
  char* const arguments[] = {const_cast<char*>(path.c_str()), nullptr};
  ::execv(path.c_str(), arguments);
  // Saved at once, since the reclaim hook may make calls that change errno.
  const int failure = errno;
  run_hook(handover.reclaim);
  return system_error(failure, "cannot execute " + path);
}

Result<int> SystemProcesses::run(const std::vector<std::string>& argv, const TerminalHandover& handover) {
  if (argv.empty()) return Error{EINVAL, "no program to run"};
  const Result<std::string> path = locate_program(argv[0], settings_);
  if (!path.ok()) return path.error();

  run_hook(handover.release);
  Result<int> ending = Error{};
  {
    // The signals are ignored before the child exists, so Ctrl+C cannot end this program while the
    // child runs; spawn_program() sets them back for the child alone. The block closes before the
    // reclaim, which thus runs with the former handling.
    KeyboardSignalsIgnored keyboard_signals;
    const Result<pid_t> child = spawn_program(path.value(), argv, {});
    ending = child.ok() ? wait_for_exit(child.value(), argv[0]) : Result<int>(child.error());
  }
  run_hook(handover.reclaim);
  return ending;
}

Processes& processes() {
  static SystemProcesses system;
  return services().processes != nullptr ? *services().processes : system;
}

}  // namespace platform

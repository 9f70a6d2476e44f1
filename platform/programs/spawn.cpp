/*
 * Starting a child takes three steps: locate_program() gives the path, spawn_program() starts it
 * and gives its pid, and wait_for_exit() turns that pid into a status. A pid is to be waited for
 * once, since a successful waitpid() releases it.
 */
#include "platform/programs/spawn.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/programs/program_search.h"

extern char** environ;

namespace platform {

Result<std::string> locate_program(const std::string& name, const Settings& settings) {
  if (name.empty()) return Error{ENOENT, "no program given"};
  const ProgramPlace place{std::nullopt, false, settings.search_path(), std::nullopt};
  if (auto found = find_program(name, place)) return *found;
  return Error{ENOENT, "cannot find program " + name};
}

Result<pid_t> spawn_program(const std::string& path, const std::vector<std::string>& argv,
                            const SpawnOptions& options) {
  std::vector<char*> arguments;
  // These pointers lead into the strings of `argv`, which must stay unchanged until posix_spawn()
  // returns.
  for (const std::string& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
  arguments.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  if (options.standard_input >= 0) posix_spawn_file_actions_adddup2(&actions, options.standard_input, 0);
  if (options.discard_output) {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // The actions are carried out in the order added: descriptor 1 is already /dev/null here, so
    // copying it to 2 silences standard error as well.
    posix_spawn_file_actions_adddup2(&actions, options.standard_error >= 0 ? options.standard_error : 1, 2);
  }
  // An ignored signal stays ignored in a started program. Without this reset a child started while
  // this program ignores SIGINT and SIGQUIT would not react to Ctrl+C either.
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGQUIT);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGXFSZ);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

  pid_t child = -1;
  // posix_spawn() gives the error number as its result, so errno is not consulted.
  const int failed = posix_spawn(&child, path.c_str(), &actions, &attributes, arguments.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (failed != 0) return system_error(failed, "cannot start " + path);
  return child;
}

Result<int> wait_for_exit(pid_t child, const std::string& name) {
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return system_error(errno, "cannot wait for " + name);
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A child ended by SIGINT, signal 2, gives 130; an ordinary exit with status 130 looks the same
  // to the caller.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return Error{0, name + " ended in an unknown way"};
}

}  // namespace platform

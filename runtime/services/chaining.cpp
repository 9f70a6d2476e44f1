/*
 * Ends this program in favour of another one. Record files are closed and RAW_OFF() is called
 * before chain_to_program() runs; when that succeeds the process is replaced, so whatever follows
 * the call deals with failure or with an empty program name.
 */
#include "runtime/services/chaining.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/dos/dos_file_names.h"
#include "platform/programs/program_chain.h"
#include "platform/programs/system_processes.h"
#include "platform/settings/settings.h"
#include "runtime/services/message_line.h"
#include "runtime/services/program_services.h"
#include "runtime/services/record_files.h"
#include "runtime/core/string_convert.h"
#include "screen/core/keyboard_mode.h"
#include "screen/core/screen_state.h"

namespace {

// The directory the variable names, with a drive letter mapped; nothing when
// there is no variable or it is not set.
std::optional<std::string> program_directory(const char* variable, const platform::Settings& settings) {
  if (variable == nullptr || variable[0] == '\0') return std::nullopt;
  // CVT_UPPER writes in place, so it works on a copy and leaves the caller's string alone.
  std::string name = variable;
  CVT_UPPER(name.data());
  std::optional<std::string> directory = settings.variable(name);
  if (!directory) return std::nullopt;
  const platform::Result<std::string> mapped = platform::linux_path_of(*directory, settings);
  // A directory that cannot be mapped is used just as the variable gives it.
  return mapped.ok() ? mapped.value() : *directory;
}

}  // namespace

void CHAIN(const char* variable, const char* program) {
  const platform::Settings settings;
  const std::optional<std::string> directory = program_directory(variable, settings);
  RAW_OFF();
  CLOSEFALL();
  if (program != nullptr && program[0] != '\0') {
    CURSOR(-1);
    const platform::ChainFailure failure =
        platform::chain_to_program(program, directory, settings, platform::processes(), runtime::terminal_handover());
    // Reached only when the start failed; RAW_ON() undoes the earlier RAW_OFF() while the message
    // is shown.
    RAW_ON();
    ERRMSG("Can't execute %s", failure.path.c_str());
  }
  RESETSCR();
  RAW_OFF();
  std::exit(0);
}

/*
 * Lends the whole screen to one command line and takes it back. The current directory is read
 * before anything runs, the interpreter works between RESETSCR and REDRAWS, and a failed start is
 * reported only after the repaint, so its message is drawn over restored windows.
 */
#include "runtime/services/dos_command.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/command/command_interpreter.h"
#include "platform/files/working_directory.h"
#include "platform/programs/system_processes.h"
#include "runtime/services/message_line.h"
#include "runtime/services/program_services.h"
#include "screen/core/screen_state.h"
#include "screen/core/window_stack.h"

std::int16_t DO_CMD(const char* format, ...) {
  char line[126];
  std::va_list arguments;
  va_start(arguments, format);
  // A negative result means the formatting failed and leaves an empty line; longer text is cut to
  // 125 characters.
  if (std::vsnprintf(line, sizeof line, format, arguments) < 0) line[0] = '\0';
  va_end(arguments);

  const platform::Result<std::string> directory = platform::current_directory();
  if (!directory.ok()) ERRMSG("Change Working Directory Error");
  RESETSCR();
  platform::CommandInterpreter interpreter(platform::processes());
  const platform::Result<int> ending = interpreter.run(line, runtime::terminal_handover());
  if (directory.ok()) platform::change_directory(directory.value());
  REDRAWS();
  if (!ending.ok()) {
    ERRMSG("%s", runtime::message_with_reason("Command not run: ", ending.error().reason).c_str());
    return -1;
  }
  return static_cast<std::int16_t>(ending.value());
}

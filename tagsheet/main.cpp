// tagsheet: prints the file names of a directory in columns, for disk
// labels and file inventories.
#include <cstdio>
#include <memory>
#include <string>

#include "platform/command_interpreter.h"
#include "platform/display.h"
#include "platform/key_decoder.h"
#include "platform/system_printer.h"
#include "platform/system_processes.h"
#include "platform/terminal_key_source.h"
#include "platform/terminfo_access.h"
#include "tagsheet/command_line.h"
#include "tagsheet/main_loop.h"

int main(int argc, char** argv) {
  std::string why_not;
  if (!platform::use_terminal(&why_not)) {
    std::fprintf(stderr, "tagsheet: %s\n", why_not.c_str());
    return 1;
  }
  // The decoder reads terminfo, which answers for this terminal only now.
  platform::TerminalKeySource keys(platform::terminal_input_fd(),
                                   platform::KeyDecoder(&platform::terminfo::find_string_cap),
                                   &platform::service_terminal_events);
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
                            ""};

  const tagsheet::Ending ending = tagsheet::run_tagsheet(session, tagsheet::command_tail(argc, argv));
  platform::present();
  // The usage text stays on the terminal, the shell's prompt below it.
  platform::release(ending.usage_shown ? platform::Leave::below_picture : platform::Leave::cursor_in_place);
  if (!ending.message.empty()) std::fprintf(stderr, "%s\n", ending.message.c_str());
  return ending.exit_code;
}

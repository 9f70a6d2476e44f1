/*
 * Moves a program onto its terminal, first the display and then the source of its keys. A failure
 * in the first step ends the program before a key source is installed.
 */
#include "screen/core/terminal_session.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/keys/keys_in_use.h"
#include "platform/video/display.h"
#include "platform/keys/key_decoder.h"
#include "platform/keys/terminal_key_source.h"
#include "platform/video/terminfo_access.h"
#include "screen/core/keyboard.h"

namespace screen {

void start_on_terminal() {
  std::string why_not;
  if (!platform::use_terminal(&why_not)) {
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, why_not.c_str());
    std::exit(1);
  }
  // The decoder reads terminfo, which answers for this terminal only now.
  platform::KeyDecoder decoder(&platform::terminfo::find_string_cap);
  // The decoder moves into the key source, which is handed over with its ownership, so neither may
  // be used here afterwards.
  platform::use_key_source(std::make_unique<platform::TerminalKeySource>(platform::terminal_input_fd(), std::move(decoder),
                                                               &platform::service_terminal_events));
}

}  // namespace screen

// tagsheet from start to end: the start (the temporary files of an earlier
// run erased, the command line read and its directory captured, the
// listing table set up), the rounds of menu, loading, label change,
// printout and emptying, and the end step. Every step tells whether the run
// goes on (session.h); the first that ends it leads to the end step.
#pragma once

#include <string>
#include <string_view>

#include "tagsheet/session.h"

namespace tagsheet {

struct Ending {
  int exit_code = 0;
  std::string message;      // for the error stream once the terminal is handed back; empty for none
  bool usage_shown = false; // the usage screen is left on the terminal
};

// Runs tagsheet on the command tail `tail` (command_tail()); a target given
// after "--" is `target` (taken as it is, never read for switches).
Ending run_tagsheet(Session& session, std::string_view tail, std::string_view target = {});

}  // namespace tagsheet

// The interactive menu of tagsheet, shown when no command line is given:
// whether to show a wide DIR first, the directory and files, the number of
// columns and the destination, with the questions each destination asks.
#pragma once

#include "tagsheet/session.h"

namespace tagsheet {

enum class MenuEnd {
  capture,  // the settings are made: capture the target
  quit,     // X, X:, 0 columns, X as a Y/N answer, or Esc: the end step
};

// Resets relabel, target, eject and columns, shows the menu in its frame
// and edits it; quit when the user asked to end.
MenuEnd run_menu(Session& session);

}  // namespace tagsheet

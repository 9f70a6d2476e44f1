// The options menu of the help window (F2 in the viewer).
#include <algorithm>

#include "help/viewer/help_editor.h"
#include "help/viewer/help_window.h"
#include "screen/core/drawing.h"
#include "screen/widgets/option_list.h"
#include "screen/core/window_stack.h"

namespace {

// The choices, by their index in the table.
enum HelpOption : std::int16_t {
  kResizeWindow = 0,
  kMoveWindow = 1,
  kEditText = 2,
  kChangeSetup = 3,
  kSaveSetup = 4,
};

const OPTREC kHelpOptions[] = {
    {2, 2, "Resize window"}, {3, 2, "Move window  "}, {4, 2, "Edit text    "},
    {5, 2, "Change setup "}, {6, 2, "Save setup   "}, {3, 5, nullptr},
};

constexpr std::int16_t kNoHelp = 0;  // the viewer's own menu offers no help on F1

// The menu window, beside the help window's top-left corner and on screen.
void create_menu_window(const HELP_HEADER& header) {
  CREATE_W(std::min<std::int16_t>(static_cast<std::int16_t>(header.row + 1), 17),
           std::min<std::int16_t>(static_cast<std::int16_t>(header.col + 2), 65), 7, 15);
  BORDER_W(0, 1);
}

}  // namespace

void POPUP_MENU(HELP_HEADER& header) {
  std::int16_t current = kEditText;
  bool create = true;
  for (bool running = true; running;) {
    if (create) create_menu_window(header);
    create = false;
    const std::int16_t chosen = DO_OPTIONS(kHelpOptions, current, kNoHelp);
    if (chosen >= 0) current = chosen;
    switch (chosen) {
      case kResizeWindow:
        DELETE_W();
        RESIZE_W(header);
        current = kMoveWindow;
        create = true;
        break;
      case kMoveWindow:
        DELETE_W();
        MOVE_W(header);
        current = kResizeWindow;
        create = true;
        break;
      case kEditText:
        DELETE_W();
        INVOKE_EDITOR();
        return;
      case kChangeSetup:
        CHANGE_SETUP(header);
        current = kSaveSetup;
        break;
      case kSaveSetup:
        H_HEADER = header;  // WRITE_HDR stores H_HEADER
        WRITE_HDR(H_NDX);
        running = false;
        break;
      default:  // Esc
        running = false;
        break;
    }
  }
  DELETE_W();
}

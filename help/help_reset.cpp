/*
 * Clears the store's and the viewer's globals first, then returns what the screen reset yields.
 */
#include "help/help_reset.h"

#include "help/help_store.h"
#include "help/help_viewer.h"
#include "screen/screen_reset.h"

namespace help {

screen::FreshScreen reset_help(const platform::HeadlessSetup& setup) {
  forget_help_store();
  forget_help_viewer();
  return screen::reset_screen(setup);
}

}  // namespace help

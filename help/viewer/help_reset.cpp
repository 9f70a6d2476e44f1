/*
 * Clears the help store, then the viewer state, and resets the screen last, handing its
 * FreshScreen to the caller.
 */
#include "help/viewer/help_reset.h"

#include "help/store/help_store.h"
#include "help/viewer/help_viewer.h"
#include "screen/widgets/screen_reset.h"

namespace help {

screen::FreshScreen reset_help(const platform::HeadlessSetup& setup) {
  forget_help_store();
  forget_help_viewer();
  return screen::reset_screen(setup);
}

}  // namespace help

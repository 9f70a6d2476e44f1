/*
 * Gives the widgets' globals their start values and then resets the layers below; a start value
 * changed at its definition has to be changed here too.
 */
#include "screen/screen_reset.h"

#include "runtime/runtime_reset.h"
#include "screen/field_entry.h"
#include "screen/help_request.h"
#include "screen/option_list.h"
#include "screen/screen_state.h"

namespace screen {

FreshScreen reset_screen(const platform::HeadlessSetup& setup) {
  INSTOS = 1;
  PAINTCHAR = '_';
  PAINTATTR = attribute::kNormal;
  ICHAR = 0;
  TRIGGER_ATTR = attribute::kBright;
  TFN.clear();
  set_help_viewer(nullptr);
  std::int16_t none = 0;
  DSP_OPT(nullptr, none);  // forgets the table painted last
  return runtime::reset_runtime(setup);
}

}  // namespace screen

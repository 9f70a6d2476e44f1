/*
 * Puts the widgets' shared globals back first, then passes the caller's setup to the run-time
 * reset and returns what that yields.
 */
#include "screen/widgets/screen_reset.h"

#include "runtime/services/runtime_reset.h"
#include "screen/widgets/field_entry.h"
#include "screen/widgets/help_request.h"
#include "screen/widgets/option_list.h"
#include "screen/core/screen_state.h"

namespace screen {

FreshScreen reset_screen(const platform::HeadlessSetup& setup) {
  INSTOS = 1;
  PAINTCHAR = '_';
  PAINTATTR = attribute::kNormal;
  ICHAR = 0;
  TRIGGER_ATTR = attribute::kBright;
  TFN.clear();
  set_help_viewer(nullptr);
  // DSP_OPT takes its choice by reference, so a literal 0 would not compile.
  std::int16_t none = 0;
  DSP_OPT(nullptr, none);  // forgets the table painted last
  return runtime::reset_runtime(setup);
}

}  // namespace screen

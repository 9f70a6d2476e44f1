/*
 * Holds the help base name and the one installed viewer; HELP_MSG looks at both on each call, so
 * they may be set in either order.
 */
#include "screen/widgets/help_request.h"

#include "screen/core/screen_state.h"

std::string TFN;

namespace {

screen::HelpViewer installed_viewer = nullptr;

constexpr std::int16_t kHiddenCursor = 0;

}  // namespace

namespace screen {

void set_help_viewer(HelpViewer viewer) { installed_viewer = viewer; }

}  // namespace screen

void HELP_MSG(std::int16_t n) {
  if (TFN.empty() || installed_viewer == nullptr) return;
  const std::int16_t cursor_before = CURSOR(kHiddenCursor);
  installed_viewer(TFN.c_str(), n);
  CURSOR(cursor_before);
}

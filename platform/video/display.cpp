/*
 * Holds the program's display and forwards the free functions to the one in use, handing over the
 * shared video state where the call needs it. Each call looks the display up anew, so a change
 * takes effect at once.
 */
#include "platform/video/display.h"

#include <memory>

#include "platform/core/services.h"
#include "platform/video/headless_display.h"

namespace platform {
namespace {

std::unique_ptr<Display>& display_slot() {
  static std::unique_ptr<Display> display = std::make_unique<HeadlessDisplay>();
  return display;
}

}  // namespace

Display& current_display() { return services().display != nullptr ? *services().display : *display_slot(); }

void use_display(std::unique_ptr<Display> display) {
  // The shape is read before the move below empties the pointer.
  reset_video_state(display->start_cursor_shape());
  display_slot() = std::move(display);
}

HeadlessDisplay& use_headless(HeadlessSetup setup) {
  auto display = std::make_unique<HeadlessDisplay>(setup);
  // Moving the unique_ptr leaves the object where it is, so the reference stays good until another
  // display replaces this one.
  HeadlessDisplay& headless = *display;
  use_display(std::move(display));
  return headless;
}

void present() { current_display().present(video_state()); }
void release(Leave leave) { current_display().release(leave); }
void reclaim() { current_display().reclaim(); }
void forget_screen() { current_display().forget_screen(); }
void bell() { current_display().bell(); }
int terminal_input_fd() { return current_display().input_fd(); }
int terminal_event_fd() { return current_display().event_fd(); }
void service_terminal_events() { current_display().service_events(video_state()); }
std::uint64_t terminal_bytes_sent() { return current_display().bytes_sent(); }

}  // namespace platform

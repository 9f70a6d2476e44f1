/*
 * Puts pending drawing on the terminal before blocking for a key.
 */
#include "tagsheet/keyboard.h"

#include "platform/video/display.h"

namespace tagsheet {

std::optional<platform::Key> Keyboard::wait_key() {
  platform::present();
  return source_.wait_key();
}

}  // namespace tagsheet

#include "tagsheet/keyboard.h"

#include "platform/video/display.h"

namespace tagsheet {

platform::Key Keyboard::wait_key() {
  platform::present();
  const std::optional<platform::Key> key = source_.wait_key();
  if (!key) throw InputEnded{};
  return *key;
}

}  // namespace tagsheet

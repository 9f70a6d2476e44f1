// The keys tagsheet reads, from the terminal or a test's script. Every wait
// first brings the terminal up to date.
#pragma once

#include "platform/keys/key.h"
#include "platform/keys/key_source.h"

namespace tagsheet {

// Thrown when no key will ever come (the terminal hung up, a test's script
// ran out): the main loop then ends the program through its end step.
struct InputEnded {};

class Keyboard {
 public:
  explicit Keyboard(platform::KeySource& source) : source_(source) {}
  // The next key; throws InputEnded when there is none.
  platform::Key wait_key();

 private:
  platform::KeySource& source_;
};

}  // namespace tagsheet

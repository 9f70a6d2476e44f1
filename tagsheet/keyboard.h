// The keys tagsheet reads, from the terminal or a test's script. Every wait
// first brings the terminal up to date.
#pragma once

#include <optional>

#include "platform/keys/key.h"
#include "platform/keys/key_source.h"

namespace tagsheet {

class Keyboard {
 public:
  explicit Keyboard(platform::KeySource& source) : source_(source) {}

  // The next key; nothing when no key will ever come (the terminal hung
  // up, a test's script ran out, a run without a terminal): the step that
  // waited then ends the run through its end step.
  std::optional<platform::Key> wait_key();

 private:
  platform::KeySource& source_;
};

}  // namespace tagsheet

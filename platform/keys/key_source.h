// Where key presses come from: the terminal, or a script in tests.
#pragma once

#include <optional>

#include "platform/keys/key.h"

namespace platform {

class KeySource {
 public:
  virtual ~KeySource() = default;

  // Waits for the next key. Nothing when no key will ever come: the terminal
  // hung up, or a test script ran out.
  virtual std::optional<Key> wait_key() = 0;

  // Whether wait_key() would return a key without waiting for the user
  // (a sequence already begun is awaited for the escape delay at most).
  virtual bool key_waiting() = 0;
};

}  // namespace platform

// A key source for tests: hands out the keys of a script, given as keys or
// as the bytes a terminal would send.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string_view>

#include "platform/keys/key_decoder.h"
#include "platform/keys/key_source.h"

namespace platform {

class ScriptedKeySource final : public KeySource {
 public:
  ScriptedKeySource() = default;  // decodes bytes with the built-in sequences
  explicit ScriptedKeySource(KeyDecoder decoder) : decoder_(std::move(decoder)) {}

  void push(Key key) { keys_.push_back(key); }
  // Adds the keys that `bytes` stand for, as if they arrived in one burst
  // and the input then paused (so a trailing Esc is an Esc).
  void push_bytes(std::string_view bytes);

  // The next key of the script; nothing once it is used up.
  std::optional<Key> wait_key() override;
  bool key_waiting() override {
    if (on_poll_) on_poll_();
    return !keys_.empty();
  }

  // Runs at each wait_key(), before the key is taken: lets a test look at
  // the screen as the user would see it while the program waits.
  void set_before_wait(std::function<void()> hook) { before_wait_ = std::move(hook); }
  // Runs at each key_waiting(): lets a test look at the screen while the
  // program works and only looks for a key now and then.
  void set_on_poll(std::function<void()> hook) { on_poll_ = std::move(hook); }
  std::size_t remaining() const { return keys_.size(); }

 private:
  KeyDecoder decoder_;
  std::deque<Key> keys_;
  std::function<void()> before_wait_;
  std::function<void()> on_poll_;
};

}  // namespace platform

// Keys read from the terminal's input file descriptor with poll(), decoded
// by a KeyDecoder. Reading the descriptor directly keeps ncurses' own key
// handling (and its one-second Esc wait) out of the way. The descriptor must
// be in raw mode (the screen side sets it); it is not owned.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "platform/keys/key_decoder.h"
#include "platform/keys/key_source.h"

namespace platform {

class TerminalKeySource final : public KeySource {
 public:
  struct Timing {
    // How long after an Esc the rest of a sequence may come; an Esc alone is
    // delivered once this passes quietly.
    std::chrono::milliseconds escape_delay{25};
    // How often the wake hook runs while waiting for a key.
    std::chrono::milliseconds wake_interval{100};
  };

  // The hook runs while wait_key() waits: when a signal interrupts the wait
  // (say, a resize) and every wake_interval; it may repaint the screen.
  TerminalKeySource(int input_fd, KeyDecoder decoder, std::function<void()> wake_hook = {});
  TerminalKeySource(int input_fd, KeyDecoder decoder, std::function<void()> wake_hook, Timing timing);

  std::optional<Key> wait_key() override;
  bool key_waiting() override;

  void set_wake_hook(std::function<void()> hook) { wake_hook_ = std::move(hook); }

 private:
  enum class Arrival { bytes, quiet, interrupted, ended };
  // Waits up to `timeout` (forever when negative) and appends what arrived.
  Arrival read_input(std::chrono::milliseconds timeout);
  // Takes the first key off the buffer, dropping bytes that are no key;
  // nothing when the buffer is empty or holds only the start of a sequence.
  std::optional<Key> take_buffered_key(bool input_paused);
  void wake();

  int fd_;
  KeyDecoder decoder_;
  std::function<void()> wake_hook_;
  Timing timing_;
  std::string buffer_;
  std::optional<Key> pending_;  // found by key_waiting(), handed out by wait_key()
  bool ended_ = false;
};

}  // namespace platform

/*
 * Bytes read from the descriptor collect in buffer_, and take_buffered_key() turns them into keys,
 * one per call. wait_key() blocks in poll() until a key is complete; key_waiting() looks ahead and
 * parks the key it found in pending_, which the next wait_key() hands out first, so that the order
 * of typing is kept. Once ended_ is set it stays set: the rest of the buffer is still decoded,
 * then wait_key() gives nothing.
 */
#include "platform/keys/terminal_key_source.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

TerminalKeySource::TerminalKeySource(int input_fd, KeyDecoder decoder, std::function<void()> wake_hook)
    : TerminalKeySource(input_fd, std::move(decoder), std::move(wake_hook), Timing{}) {}

TerminalKeySource::TerminalKeySource(int input_fd, KeyDecoder decoder, std::function<void()> wake_hook,
                                     Timing timing)
    : fd_(input_fd), decoder_(std::move(decoder)), wake_hook_(std::move(wake_hook)), timing_(timing) {}

std::optional<Key> TerminalKeySource::wait_key() {
  if (pending_) {
    const Key key = *pending_;
    pending_.reset();
    return key;
  }
  for (;;) {
    if (auto key = take_buffered_key(false)) return key;
    if (ended_) return take_buffered_key(true);
    const bool sequence_begun = !buffer_.empty();
    // An empty buffer waits for wake_interval, a begun sequence only for escape_delay; each
    // arrival that leaves the sequence unfinished starts that delay afresh.
    switch (read_input(sequence_begun ? timing_.escape_delay : timing_.wake_interval)) {
      case Arrival::bytes:
      case Arrival::ended:
        break;
      case Arrival::quiet:
        if (!sequence_begun) {
          wake();
        } else if (auto key = take_buffered_key(true)) {
          return key;
        }
        break;
      case Arrival::interrupted:
        wake();
        break;
    }
  }
}

bool TerminalKeySource::key_waiting() {
  if (pending_) return true;
  // Takes in what has already arrived without waiting, so that a sequence split over several reads
  // is joined before it is decoded.
  while (!ended_ && read_input(std::chrono::milliseconds(0)) == Arrival::bytes) {
  }
  pending_ = take_buffered_key(false);
  // Only the start of a sequence is there, so its rest gets one short wait; this call can
  // therefore block for up to escape_delay.
  if (!pending_ && !buffer_.empty() && !ended_) {
    read_input(timing_.escape_delay);
    pending_ = take_buffered_key(false);
  }
  if (!pending_) pending_ = take_buffered_key(true);
  return pending_.has_value();
}

TerminalKeySource::Arrival TerminalKeySource::read_input(std::chrono::milliseconds timeout) {
  pollfd wanted{fd_, POLLIN, 0};
  const int ready = ::poll(&wanted, 1, timeout.count() < 0 ? -1 : static_cast<int>(timeout.count()));
  if (ready < 0) {
    if (errno == EINTR) return Arrival::interrupted;
    ended_ = true;
    return Arrival::ended;
  }
  if (ready == 0) return Arrival::quiet;
  // poll() can report a hang-up together with POLLIN; reading first keeps the bytes sent before
  // it.
  if (wanted.revents & POLLIN) {
    char bytes[256];
    const ssize_t got = ::read(fd_, bytes, sizeof bytes);
    if (got > 0) {
      buffer_.append(bytes, static_cast<std::size_t>(got));
      return Arrival::bytes;
    }
    if (got < 0 && errno == EINTR) return Arrival::interrupted;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return Arrival::bytes;
  }
  ended_ = true;  // end of file, hang-up or a broken descriptor
  return Arrival::ended;
}

std::optional<Key> TerminalKeySource::take_buffered_key(bool input_paused) {
  while (!buffer_.empty()) {
    const Decoded decoded = decoder_.decode(buffer_, input_paused);
    if (decoded.kind == Decoded::Kind::need_more) return std::nullopt;
    buffer_.erase(0, decoded.length > 0 ? decoded.length : 1);
    if (decoded.kind == Decoded::Kind::key) return decoded.key;
  }
  return std::nullopt;
}

void TerminalKeySource::wake() {
  if (wake_hook_) wake_hook_();
}

}  // namespace platform

/*
 * Bytes are decoded when they are pushed, so the queue holds finished keys only and wait_key()
 * gives nothing instead of blocking.
 */
#include "platform/keys/scripted_key_source.h"

namespace platform {

void ScriptedKeySource::push_bytes(std::string_view bytes) {
  while (!bytes.empty()) {
    Decoded decoded = decoder_.decode(bytes, false);
    if (decoded.kind == Decoded::Kind::need_more) decoded = decoder_.decode(bytes, true);
    if (decoded.kind == Decoded::Kind::key) keys_.push_back(decoded.key);
    // At least one byte goes each round, so the loop ends even at length 0.
    bytes.remove_prefix(decoded.length > 0 ? decoded.length : 1);
  }
}

std::optional<Key> ScriptedKeySource::wait_key() {
  // The hook runs before the empty test, so a key it pushes can be handed out by this same call.
  if (before_wait_) before_wait_();
  if (keys_.empty()) return std::nullopt;
  const Key key = keys_.front();
  keys_.pop_front();
  return key;
}

}  // namespace platform

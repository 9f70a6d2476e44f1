/*
 * Readers go through key_source(), which looks at the services' record on each call, so a source
 * set there wins over the program's own without replacing it.
 */
#include "platform/keys/keys_in_use.h"

#include "platform/core/services.h"

namespace platform {
namespace {

std::unique_ptr<KeySource>& own_key_source() {
  static std::unique_ptr<KeySource> source = std::make_unique<ScriptedKeySource>();
  return source;
}

}  // namespace

KeySource& key_source() { return services().keys != nullptr ? *services().keys : *own_key_source(); }

void use_key_source(std::unique_ptr<KeySource> source) { own_key_source() = std::move(source); }

ScriptedKeySource& use_scripted_keys() {
  auto script = std::make_unique<ScriptedKeySource>();
  // Taken before the move; it dangles once use_key_source() puts in another source.
  ScriptedKeySource& keys = *script;
  use_key_source(std::move(script));
  return keys;
}

}  // namespace platform

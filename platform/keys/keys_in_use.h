// The key source a program reads: its own (the terminal's once it has
// started on one, an empty script until then), unless a test put another
// in the services' record (platform/core/services.h).
#pragma once

#include <memory>

#include "platform/keys/key_source.h"
#include "platform/keys/scripted_key_source.h"

namespace platform {

// The key source in use.
KeySource& key_source();

// Makes `source` the program's own key source; the previous one is dropped.
void use_key_source(std::unique_ptr<KeySource> source);

// Makes a fresh empty script the program's own key source and gives it,
// for tests and tools to push keys or terminal bytes into.
ScriptedKeySource& use_scripted_keys();

}  // namespace platform

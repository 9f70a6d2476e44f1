// Reads the key capabilities of a named terminal type from the installed
// terminfo database, without a terminal.
#pragma once

#include <map>
#include <string>

#include "platform/keys/key_decoder.h"

namespace platform::testing {

using Capabilities = std::map<std::string, std::string, std::less<>>;

// The key capabilities the decoder asks for; fails the test when the
// terminal type is not installed.
Capabilities load_key_capabilities(const std::string& term);

// A lookup over fixed capabilities, as the decoder takes it.
CapabilityLookup lookup_in(const Capabilities& capabilities);

}  // namespace platform::testing

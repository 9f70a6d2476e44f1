/*
 * Makes a terminfo entry current with /dev/null as its output, copies the key strings it has into
 * a map and puts the earlier entry back. The map can then serve as a lookup that no longer needs
 * terminfo.
 */
#include "terminfo_fixture.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/keys/key_table.h"
#include "platform/video/terminfo_access.h"

namespace platform::testing {

Capabilities load_key_capabilities(const std::string& term) {
  Capabilities found;
  void* previous = terminfo::current();
  const int null_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (!terminfo::set_up(term.c_str(), null_fd)) {
    ADD_FAILURE() << "terminfo entry " << term << " is not installed";
    ::close(null_fd);
    return found;
  }
  for (const CapabilityKey& entry : capability_keys()) {
    if (auto value = terminfo::find_string_cap(entry.capability)) found[std::string(entry.capability)] = *value;
  }
  terminfo::drop_current(previous);
  ::close(null_fd);
  return found;
}

CapabilityLookup lookup_in(const Capabilities& capabilities) {
  // The map is captured by copy, so the lookup may outlive its argument; an unknown name gives
  // nullopt.
  return [capabilities](std::string_view name) -> std::optional<std::string> {
    const auto at = capabilities.find(name);
    if (at == capabilities.end()) return std::nullopt;
    return at->second;
  };
}

}  // namespace platform::testing

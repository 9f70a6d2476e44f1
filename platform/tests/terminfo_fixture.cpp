#include "terminfo_fixture.h"

#include <curses.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <term.h>
#include <unistd.h>

#include "platform/key_table.h"

namespace platform::testing {

Capabilities load_key_capabilities(const std::string& term) {
  Capabilities found;
  const int null_fd = ::open("/dev/null", O_WRONLY);
  int error = 0;
  if (setupterm(term.c_str(), null_fd, &error) != OK) {
    ADD_FAILURE() << "terminfo entry " << term << " is not installed";
    ::close(null_fd);
    return found;
  }
  for (const CapabilityKey& entry : capability_keys()) {
    const std::string name(entry.capability);
    const char* value = tigetstr(name.c_str());
    if (value != nullptr && value != reinterpret_cast<const char*>(-1)) found[name] = value;
  }
  del_curterm(cur_term);
  ::close(null_fd);
  return found;
}

CapabilityLookup lookup_in(const Capabilities& capabilities) {
  return [capabilities](std::string_view name) -> std::optional<std::string> {
    const auto at = capabilities.find(name);
    if (at == capabilities.end()) return std::nullopt;
    return at->second;
  };
}

}  // namespace platform::testing

// What a terminal's line shows after a program drew on it, for the tests
// of progress bars and of the tools that show them.
#pragma once

#include <string>

namespace platform::testing {

// The line a terminal shows after `bytes`: characters overwrite from the
// cursor, a carriage return goes back to the start; trailing blanks go.
inline std::string line_shown(const std::string& bytes) {
  std::string line;
  size_t at = 0;
  for (char c : bytes) {
    if (c == '\r') {
      at = 0;
      continue;
    }
    if (at == line.size()) line += c; else line[at] = c;
    ++at;
  }
  return line.substr(0, line.find_last_not_of(' ') + 1);
}

}  // namespace platform::testing

// The options kit_calls and kit_phase share, given before their other
// arguments: --exclusive (the kit opens the files exclusive) and
// --queries N (lookups per lookup phase).
#pragma once

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace bench {

struct ToolOptions {
  bool exclusive = false;
  size_t queries;
};

// Takes the options off the front of the arguments: argv[0] stays, argv[1]
// is the first argument after them.
inline ToolOptions take_tool_options(int& argc, char**& argv, size_t default_queries) {
  ToolOptions o{false, default_queries};
  for (; argc > 1 && argv[1][0] == '-'; --argc, ++argv) {
    if (std::strcmp(argv[1], "--exclusive") == 0) {
      o.exclusive = true;
      continue;
    }
    if (std::strcmp(argv[1], "--queries") != 0 || argc < 3) break;
    o.queries = std::max(1ul, std::strtoul(argv[2], nullptr, 10));
    --argc;
    ++argv;
  }
  return o;
}

}  // namespace bench

// Files dropped from the system's page cache, for runs that start each
// phase with a cold cache: only the benchmark's own files, so that the
// machine's other work keeps its cache (no root needed). A page a process
// still maps stays: each engine closes its files first.
#pragma once

#include <string>

namespace bench {

// Flushes and drops every plain file in `dir`; empty, or what went wrong.
std::string drop_cached_files(const std::string& dir);

}  // namespace bench

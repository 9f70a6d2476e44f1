// The store's file calls for the crash and error paths: the real calls,
// except that the call of a chosen number (counting from 1, every kind of
// call alike, opens too) fails with a chosen error or ends the process on
// the spot, as a kill would. The record layer's reads and writes of index
// records are not counted: a failed one ends the program (the record files'
// own tests show that), and the store never sees it.
#pragma once

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/testing/faulty_file_system.h"

namespace help::testing {

class StoreFaults final : public platform::FaultyFileSystem {
 public:
  StoreFaults() : FaultyFileSystem(kEveryCall) {
    spared = [](Call call, const std::string& path) { return (call == kRead || call == kWrite) && is_index(path); };
  }

 private:
  // An index of a pair (".ndx") or of a compaction's new pair (".onf").
  static bool is_index(std::string path) {
    std::transform(path.begin(), path.end(), path.begin(), [](unsigned char c) { return std::tolower(c); });
    const auto ends_with = [&](const char* end) { return path.ends_with(end); };
    return ends_with(".ndx") || ends_with(".onf");
  }
};

}  // namespace help::testing

// How far a long operation of the kit has come (an index build, a reindex,
// a pack, a check), told pass by pass to whoever watches it, such as
// xbtool's progress line. A pass is the work on one file of the operation:
// the records read for it (for an index, its keys made from them) or the
// keys sorted into an index's tree. Each pass is told with `done` 0 when it
// starts and then after each batch, so that its rate can be measured from
// its own start. Empty: nobody watches.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace xbase {

struct ProgressPass {
  std::string file;      // the file the pass is for, as the caller named it
  std::string counted;   // what its `done` and `all` count: "records" or "keys"
  int number = 1;        // the file's place among the operation's files, from 1
  int count = 1;         // how many files the operation works on
};

using Progress = std::function<void(const ProgressPass& pass, uint64_t done, uint64_t all)>;

inline void tell(const Progress& progress, const ProgressPass& pass, uint64_t done, uint64_t all) {
  if (progress) progress(pass, done, all);
}

// One pass's part of a Progress, for code that counts without knowing the
// pass (an index's tree written from its keys). Empty when the Progress is.
using PassProgress = std::function<void(uint64_t done, uint64_t all)>;

inline PassProgress progress_of_pass(const Progress& progress, ProgressPass pass) {
  if (!progress) return {};
  return [progress, pass = std::move(pass)](uint64_t done, uint64_t all) { progress(pass, done, all); };
}

inline void tell(const PassProgress& progress, uint64_t done, uint64_t all) {
  if (progress) progress(done, all);
}

}  // namespace xbase

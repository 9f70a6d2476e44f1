// How far a long operation of the kit has come (an index build, a pack, a
// check): `done` records of `all`, told after each batch of records to
// whoever watches it, such as xbtool's progress bar. Empty: nobody watches.
#pragma once

#include <cstdint>
#include <functional>

namespace xbase {

using Progress = std::function<void(uint64_t done, uint64_t all)>;

inline void tell(const Progress& progress, uint64_t done, uint64_t all) {
  if (progress) progress(done, all);
}

}  // namespace xbase

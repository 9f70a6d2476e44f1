// The kit's side of the benchmark, with what kit_calls needs to look into
// it: the file door its tables go through and a call at the end of each
// phase.
#pragma once

#include <functional>
#include <string>

#include "bench/kit/engines.h"
#include "xbase/files/files.h"

namespace bench {

struct KitRun {
  xbase::FileSystem* fs = nullptr;   // nullptr: the real one
  std::function<void(const char* phase)> after_phase;
};

std::string run_kit_phases(const Workload& w, RecipeGenerator& gen, Figures* f, const KitRun& how);

}  // namespace bench

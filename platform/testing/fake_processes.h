// Processes for tests: records what would have been started and gives the
// results the test queued. The terminal hand-over hooks are called as the
// real ones call them.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/programs/processes.h"

namespace platform {

// What FakeProcesses::replace_with throws when the replacement "works":
// the real one never returns then, and unwinding is the test's way out.
struct ProgramReplaced {
  std::string path;
};

class FakeProcesses final : public Processes {
 public:
  // The next replace_with fails with `error` (after release and reclaim)
  // instead of throwing ProgramReplaced.
  void fail_next_replacement(Error error) { replacement_failure_ = std::move(error); }
  // What the next run gives; runs with nothing queued give exit status 0.
  void queue_run_result(Result<int> result) { run_results_.push_back(std::move(result)); }

  const std::vector<std::string>& replacements() const { return replacements_; }
  const std::vector<std::vector<std::string>>& runs() const { return runs_; }

  Error replace_with(const std::string& path, const TerminalHandover& handover) override;
  Result<int> run(const std::vector<std::string>& argv, const TerminalHandover& handover) override;

 private:
  std::optional<Error> replacement_failure_;
  std::deque<Result<int>> run_results_;
  std::vector<std::string> replacements_;
  std::vector<std::vector<std::string>> runs_;
};

}  // namespace platform

/*
 * Records each request first and then plays out the result the test queued, so a test can check
 * both what was asked for and how the caller copes with a failure.
 */
#include "platform/testing/fake_processes.h"

namespace platform {

Error FakeProcesses::replace_with(const std::string& path, const TerminalHandover& handover) {
  replacements_.push_back(path);
  if (handover.release) handover.release();
  // Thrown after release and without reclaim, since a replaced program does not get the terminal
  // back.
  if (!replacement_failure_) throw ProgramReplaced{path};
  Error failure = std::move(*replacement_failure_);
  replacement_failure_.reset();
  if (handover.reclaim) handover.reclaim();
  return failure;
}

Result<int> FakeProcesses::run(const std::vector<std::string>& argv, const TerminalHandover& handover) {
  runs_.push_back(argv);
  Result<int> result = 0;
  if (!run_results_.empty()) {
    result = std::move(run_results_.front());
    run_results_.pop_front();
  }
  // A queued error skips both hooks, while a non-zero exit status is still a result and runs them.
  if (result.ok() && handover.release) handover.release();
  if (result.ok() && handover.reclaim) handover.reclaim();
  return result;
}

}  // namespace platform

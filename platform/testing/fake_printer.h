// A printer for tests: keeps each closed job's bytes, and is ready or fails
// on demand.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/devices/printer.h"

namespace platform {

class FakePrinter final : public Printer {
 public:
  void set_ready(bool ready) { ready_ = ready; }
  // The next open_job() fails with `error`.
  void fail_next_open(Error error) { open_failure_ = std::move(error); }
  // Every write from now on fails with `error` (a printer out of paper).
  void fail_writes(Error error) { write_failure_ = std::move(error); }

  // The bytes of each closed job, in order.
  const std::vector<std::string>& jobs() const { return jobs_; }
  // Everything printed so far, closed jobs and the open one, as one string.
  std::string printed() const;

  bool ready() const override { return ready_; }
  Result<std::unique_ptr<PrintJob>> open_job() override;

 private:
  friend class FakePrintJob;
  bool ready_ = true;
  std::optional<Error> open_failure_;
  std::optional<Error> write_failure_;
  std::vector<std::string> jobs_;
  std::string open_job_bytes_;
  bool job_open_ = false;
};

}  // namespace platform

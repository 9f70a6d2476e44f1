/*
 * Hands out one print job at a time, which writes into a buffer of its printer; closing the job
 * moves that buffer to the list of finished jobs and lets the next one open. The job keeps a bare
 * pointer to the printer, so the printer must outlive an open job.
 */
#include "platform/testing/fake_printer.h"

#include <cerrno>

namespace platform {

class FakePrintJob final : public PrintJob {
 public:
  explicit FakePrintJob(FakePrinter& printer) : printer_(&printer) {}
  ~FakePrintJob() override { close(); }

  Status write(std::string_view bytes) override {
    if (printer_ == nullptr) return Error{EBADF, "print job is closed"};
    if (printer_->write_failure_) return *printer_->write_failure_;
    printer_->open_job_bytes_.append(bytes);
    return {};
  }

  Status close() override {
    // A null printer_ marks a closed job, so the destructor after an explicit close() adds no
    // second entry.
    if (printer_ == nullptr) return {};
    printer_->jobs_.push_back(std::move(printer_->open_job_bytes_));
    // A moved-from string may hold anything, so it is emptied before the next job appends to it.
    printer_->open_job_bytes_.clear();
    printer_->job_open_ = false;
    printer_ = nullptr;
    return {};
  }

 private:
  FakePrinter* printer_;
};

std::string FakePrinter::printed() const {
  std::string all;
  for (const std::string& job : jobs_) all += job;
  return all + open_job_bytes_;
}

Result<std::unique_ptr<PrintJob>> FakePrinter::open_job() {
  if (open_failure_) {
    Error failure = std::move(*open_failure_);
    // Used up here, so the open after this one can succeed.
    open_failure_.reset();
    return failure;
  }
  if (job_open_) return Error{EBUSY, "a print job is already open"};
  job_open_ = true;
  return std::unique_ptr<PrintJob>(std::make_unique<FakePrintJob>(*this));
}

}  // namespace platform

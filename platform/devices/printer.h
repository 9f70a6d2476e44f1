// The printer device. A print job is opened, written with bytes that reach
// the printer unchanged (code page 437 text, form feeds, printer escapes),
// and closed; its result says whether it all arrived.
#pragma once

#include <memory>
#include <string_view>

#include "platform/core/status.h"

namespace platform {

class PrintJob {
 public:
  virtual ~PrintJob() = default;  // closes a job not closed yet; its result is lost
  virtual Status write(std::string_view bytes) = 0;
  // Ends the job: everything written is handed over (a file closed, a print
  // command's input closed and its end awaited). Call it once.
  virtual Status close() = 0;
};

class Printer {
 public:
  virtual ~Printer() = default;
  // Whether a job could be opened now (the printer status "ready").
  virtual bool ready() const = 0;
  virtual Result<std::unique_ptr<PrintJob>> open_job() = 0;
};

}  // namespace platform

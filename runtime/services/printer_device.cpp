/*
 * Carries one print job from opening to closing and reports at most one failure for it.
 */
#include "runtime/services/printer_device.h"

#include "platform/devices/system_printer.h"
#include "runtime/services/message_line.h"

namespace runtime {
void report_printer_not_ready(const platform::Error& error) {
  ERRMSG("%s", message_with_reason("PRN not ready: ", error.reason).c_str());
}

bool print_job(const std::function<platform::Status(platform::PrintJob&)>& write) {
  auto job = platform::printer().open_job();
  if (!job.ok()) {
    report_printer_not_ready(job.error());
    return false;
  }
  const platform::Status written = write(*job.value());
  // The job is closed even after a failed write, and both results are kept because the close's
  // error is preferred when both fail.
  const platform::Status closed = job.value()->close();
  if (closed.ok() && written.ok()) return true;
  report_printer_not_ready(!closed.ok() ? closed.error() : written.error());
  return false;
}

}  // namespace runtime

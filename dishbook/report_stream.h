// The streams a report is written to outside the screen: the printer and a
// disk file, both in text mode (every line end is CR LF). A stream keeps the
// first failure and writes nothing after it; closing tells it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/status.h"

namespace dishbook {

class ReportStream {
 public:
  virtual ~ReportStream() = default;
  // Writes one report line and its line end.
  virtual void write_line(std::string_view line) = 0;
  // Hands everything over (a disk file is put in place of the file of its
  // name, a print job ends); the first failure, if there was one, and then
  // a disk file of that name stays as it was.
  virtual platform::Status close() = 0;
};

// A print job on the printer device (runtime/services/printer_device.h).
platform::Result<std::unique_ptr<ReportStream>> open_printer_stream();

// A disk file of the DOS-like name `name` in the current directory, found
// whatever its case; it replaces an existing file only on close.
platform::Result<std::unique_ptr<ReportStream>> open_disk_stream(const std::string& name);

}  // namespace dishbook

/*
 * Collects report lines in memory and passes them on in large pieces, to a print job or to a
 * replacement disk file. Both streams work alike: write_line fills a buffer, hand_over empties it
 * and records the first error, and close hands over the rest before it ends the job or settles the
 * file. Errors in writing therefore surface only from close, which has to be called for the last
 * lines to go out.
 */
#include "dishbook/report_stream.h"

#include <cstring>
#include <optional>

#include "platform/devices/system_printer.h"
#include "platform/dos/dos_file_names.h"
#include "platform/devices/printer.h"
#include "platform/settings/settings.h"
#include "platform/files/text_file_replacement.h"
#include "runtime/services/printer_device.h"

namespace dishbook {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kPrinterBuffer = 8192;  // bytes handed to the print job at a time
constexpr std::size_t kDiskBuffer = 65536;    // bytes handed to the disk file at a time (more than a line)

class PrinterStream final : public ReportStream {
 public:
  explicit PrinterStream(std::unique_ptr<platform::PrintJob> job) : job_(std::move(job)) {}

  void write_line(std::string_view line) override {
    if (failure_) return;
    pending_ += line;
    pending_ += kLineEnd;
    // Tested after the line is added, so a piece may be somewhat longer than 8192 bytes and a line
    // is never split.
    if (pending_.size() >= kPrinterBuffer) hand_over();
  }

  platform::Status close() override {
    hand_over();
    // The job is closed even after a failed write; the earlier write error is then the one
    // returned.
    platform::Status closed = job_->close();
    if (failure_) return *failure_;
    return closed;
  }

 private:
  void hand_over() {
    if (!failure_ && !pending_.empty()) {
      platform::Status written = job_->write(pending_);
      if (!written.ok()) failure_ = written.error();
    }
    pending_.clear();
  }

  std::unique_ptr<platform::PrintJob> job_;
  std::string pending_;
  std::optional<platform::Error> failure_;
};

class DiskStream final : public ReportStream {
 public:
  explicit DiskStream(platform::TextFileReplacement file)
      : file_(std::move(file)), pending_(std::make_unique<char[]>(kDiskBuffer)) {}

  // Lines are collected with their CR LF and handed to the file many at a
  // time.
  void write_line(std::string_view line) override {
    // Room is made before copying: with 65500 bytes used, a line of 80 needs 65582, over 65536, so
    // the buffer is emptied first. A line with its end must itself fit the buffer.
    if (used_ + line.size() + kLineEnd.size() > kDiskBuffer) hand_over();
    std::memcpy(pending_.get() + used_, line.data(), line.size());
    used_ += line.size();
    std::memcpy(pending_.get() + used_, kLineEnd.data(), kLineEnd.size());
    used_ += kLineEnd.size();
  }

  platform::Status close() override {
    hand_over();
    if (failure_) {
      file_.abandon();
      return *failure_;
    }
    return file_.commit();
  }

 private:
  void hand_over() {
    if (!failure_ && used_ > 0) {
      platform::Status written = file_.write_as_is(std::string_view(pending_.get(), used_));
      if (!written.ok()) failure_ = written.error();
    }
    // Reset even after a failure, so that later lines still find room and are simply dropped.
    used_ = 0;
  }

  platform::TextFileReplacement file_;
  std::unique_ptr<char[]> pending_;  // kDiskBuffer bytes, `used_` of them filled
  std::size_t used_ = 0;
  std::optional<platform::Error> failure_;
};

}  // namespace

platform::Result<std::unique_ptr<ReportStream>> open_printer_stream() {
  auto job = platform::printer().open_job();
  if (!job.ok()) return job.error();
  return std::unique_ptr<ReportStream>(std::make_unique<PrinterStream>(std::move(job.value())));
}

platform::Result<std::unique_ptr<ReportStream>> open_disk_stream(const std::string& name) {
  const platform::Result<std::string> path = platform::linux_path_of(name, platform::Settings());
  if (!path.ok()) return path.error();
  auto file = platform::TextFileReplacement::open(path.value());
  if (!file.ok()) return file.error();
  return std::unique_ptr<ReportStream>(std::make_unique<DiskStream>(std::move(file.value())));
}

}  // namespace dishbook

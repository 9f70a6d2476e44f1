#include "platform/devices/system_printer.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/core/services.h"
#include "platform/files/file_system.h"
#include "platform/programs/spawn.h"

namespace platform {
namespace {

// A broken pipe (the print command ended early) must be an error value, not
// the signal that ends this program.
class BrokenPipeIgnored {
 public:
  BrokenPipeIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &before_);
  }
  ~BrokenPipeIgnored() { sigaction(SIGPIPE, &before_, nullptr); }
  BrokenPipeIgnored(const BrokenPipeIgnored&) = delete;
  BrokenPipeIgnored& operator=(const BrokenPipeIgnored&) = delete;

 private:
  struct sigaction before_ {};
};

// A job written to a file or device, or to a print command's input.
class FileJob final : public PrintJob {
 public:
  FileJob(std::unique_ptr<File> file, std::string name) : file_(std::move(file)), name_(std::move(name)) {}
  ~FileJob() override { close(); }
  Status write(std::string_view bytes) override {
    if (file_ == nullptr) return Error{EBADF, "print job on " + name_ + " is closed"};
    return file_->write(bytes);
  }
  Status close() override {
    if (file_ == nullptr) return {};
    const Status closed = file_->close();
    file_.reset();
    return closed;
  }

 private:
  std::unique_ptr<File> file_;  // null once closed
  std::string name_;
};

class FilePrinter final : public Printer {
 public:
  explicit FilePrinter(std::string path) : path_(std::move(path)) {}

  bool ready() const override { return file_system().appendable(path_); }

  Result<std::unique_ptr<PrintJob>> open_job() override {
    std::unique_ptr<File> file;
    const Status opened = file_system().open(path_, OpenMode::kAppend, &file);
    if (!opened.ok()) return system_error(opened.error().system_error, path_);
    return std::unique_ptr<PrintJob>(std::make_unique<FileJob>(std::move(file), path_));
  }

 private:
  std::string path_;
};

// The first line a print command wrote to standard error (kept in the
// file of `descriptor`), without its line end and control characters.
std::string first_error_line(int descriptor) {
  char start[256];
  const ssize_t got = ::pread(descriptor, start, sizeof start, 0);
  std::string line;
  for (ssize_t i = 0; i < got && start[i] != '\n'; ++i) {
    const auto byte = static_cast<unsigned char>(start[i]);
    line.push_back(byte < 32 || byte == 127 ? ' ' : start[i]);
  }
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

class CommandJob final : public PrintJob {
 public:
  CommandJob(pid_t child, int input, int errors, std::string name)
      : child_(child),
        input_(posix_file_of_descriptor(input, "print command " + name)),
        errors_(errors),
        name_(std::move(name)) {}
  ~CommandJob() override {
    close();
    ::close(errors_);
  }

  Status write(std::string_view bytes) override {
    if (input_ == nullptr) return Error{EBADF, "print job for " + name_ + " is closed"};
    BrokenPipeIgnored broken_pipe;
    return input_->write(bytes);
  }

  // A command that ends with another status than 0 did not print: its
  // status and the first line of its complaint say why.
  Status close() override {
    if (child_ < 0) return {};
    input_.reset();
    const Result<int> ending = wait_for_exit(child_, name_);
    child_ = -1;
    if (!ending.ok()) return ending.error();
    if (ending.value() == 0) return {};
    std::string reason = name_ + " ended with status " + std::to_string(ending.value());
    const std::string complaint = first_error_line(errors_);
    if (!complaint.empty()) reason += ": " + complaint;
    return Error{0, reason};
  }

 private:
  pid_t child_;
  std::unique_ptr<File> input_;  // the write end of the command's input pipe
  int errors_;                   // the file that holds the command's standard error
  std::string name_;
};

class CommandPrinter final : public Printer {
 public:
  CommandPrinter(std::vector<std::string> command, Settings settings)
      : command_(std::move(command)), settings_(std::move(settings)) {}

  bool ready() const override { return !command_.empty() && locate_program(command_[0], settings_).ok(); }

  Result<std::unique_ptr<PrintJob>> open_job() override {
    if (command_.empty()) return Error{EINVAL, "PRN names no print command after \"|\""};
    const Result<std::string> path = locate_program(command_[0], settings_);
    if (!path.ok()) return path.error();
    const int errors = ::memfd_create("print command errors", MFD_CLOEXEC);
    if (errors < 0) return system_error(errno, "cannot keep the errors of " + command_[0]);
    int pipe_ends[2];
    if (::pipe2(pipe_ends, O_CLOEXEC) != 0) {
      const int failure = errno;
      ::close(errors);
      return system_error(failure, "cannot make a pipe");
    }
    const Result<pid_t> child = spawn_program(
        path.value(), command_, {.standard_input = pipe_ends[0], .discard_output = true, .standard_error = errors});
    ::close(pipe_ends[0]);
    if (!child.ok()) {
      ::close(pipe_ends[1]);
      ::close(errors);
      return child.error();
    }
    return std::unique_ptr<PrintJob>(std::make_unique<CommandJob>(child.value(), pipe_ends[1], errors, command_[0]));
  }

 private:
  std::vector<std::string> command_;
  Settings settings_;
};

}  // namespace

std::unique_ptr<Printer> make_system_printer(const Settings& settings) {
  const PrinterSetting where = settings.printer();
  if (where.kind == PrinterSetting::Kind::append_to_file) return std::make_unique<FilePrinter>(where.path);
  return std::make_unique<CommandPrinter>(where.command, settings);
}

namespace {

// The system's printer as the setting stands when it is asked.
class SettingPrinter final : public Printer {
 public:
  bool ready() const override { return make_system_printer()->ready(); }
  Result<std::unique_ptr<PrintJob>> open_job() override { return make_system_printer()->open_job(); }
};

}  // namespace

Printer& printer() {
  static SettingPrinter system;
  return services().printer != nullptr ? *services().printer : system;
}

}  // namespace platform

/*
 * Sends print jobs either to a file or device opened for appending, or into the standard input of
 * a command started for each job. make_system_printer picks the printer from the settings; the
 * printer's open_job then hands out a job object that owns the descriptor and, for a command, the
 * child process. Bytes go through write(), and close() ends the job and reports what went wrong at
 * the end. Destroying a job closes it too, but its status is then lost, so a caller who needs it
 * must call close() first.
 */
#include "platform/system_printer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>

#include "platform/fd_io.h"
#include "platform/spawn.h"

namespace platform {
namespace {

// O_NOCTTY keeps a terminal device named as printer from becoming this process's controlling
// terminal; O_CLOEXEC keeps started programs from inheriting the job's descriptor.
constexpr int kAppendFlags = O_WRONLY | O_APPEND | O_CREAT | O_NOCTTY | O_CLOEXEC;

// A broken pipe (the print command ended early) must be an error value, not
// the signal that ends this program.
class BrokenPipeIgnored {
 public:
  // The signal's handling belongs to the whole process, so the previous action is saved here and
  // put back by the destructor. The object should live no longer than the write it covers.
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

class FileJob final : public PrintJob {
 public:
  FileJob(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  ~FileJob() override { close(); }
  Status write(std::string_view bytes) override {
    if (fd_ < 0) return Error{EBADF, "print job on " + path_ + " is closed"};
    return write_all(fd_, bytes, path_);
  }
  Status close() override {
    if (fd_ < 0) return {};
    const int fd = fd_;
    // Cleared before the close, so that a second close() or the destructor does nothing even when
    // this one fails. Closing the number again could hit a descriptor opened since.
    fd_ = -1;
    if (::close(fd) != 0) return system_error(errno, "cannot close " + path_);
    return {};
  }

 private:
  int fd_;
  std::string path_;
};

class FilePrinter final : public Printer {
 public:
  explicit FilePrinter(std::string path) : path_(std::move(path)) {}

  bool ready() const override {
    // An existing file or device must open for appending (without waiting
    // on a device); a new file needs a directory it may be created in.
    const int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
      ::close(fd);
      return true;
    }
    // Only a missing file is looked into further; any other failure, such as a denied permission,
    // means not ready.
    if (errno != ENOENT) return false;
    const auto slash = path_.rfind('/');
    // "out.prn" is checked in ".", "/out.prn" in "/", and "/home/me/out.prn" in "/home/me".
    // Creating a file takes both write and search permission on the directory.
    const std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : path_.substr(0, slash);
    return ::access(directory.c_str(), W_OK | X_OK) == 0;
  }

  Result<std::unique_ptr<PrintJob>> open_job() override {
    const int fd = ::open(path_.c_str(), kAppendFlags, 0666);
    if (fd < 0) return system_error(errno, "cannot open printer " + path_);
    return std::unique_ptr<PrintJob>(std::make_unique<FileJob>(fd, path_));
  }

 private:
  std::string path_;
};

class CommandJob final : public PrintJob {
 public:
  CommandJob(pid_t child, int input, std::string name) : child_(child), input_(input), name_(std::move(name)) {}
  ~CommandJob() override { close(); }

  Status write(std::string_view bytes) override {
    if (input_ < 0) return Error{EBADF, "print job for " + name_ + " is closed"};
    BrokenPipeIgnored broken_pipe;
    return write_all(input_, bytes, "print command " + name_);
  }

  Status close() override {
    if (child_ < 0) return {};
    ::close(input_);
    // The input is closed before the wait because the command sees the end of its input only then;
    // the other way round, both sides could wait for each other forever.
    input_ = -1;
    const Result<int> ending = wait_for_exit(child_, name_);
    // Marks the child as waited for, even after a failed wait, so that the destructor does not
    // wait for the same process id again.
    child_ = -1;
    if (!ending.ok()) return ending.error();
    if (ending.value() != 0) {
      // The command's exit status is no errno value, so the code is 0 and the text carries the
      // status.
      return Error{0, "print command " + name_ + " ended with status " + std::to_string(ending.value())};
    }
    return {};
  }

 private:
  pid_t child_;
  int input_;
  std::string name_;
};

class CommandPrinter final : public Printer {
 public:
  CommandPrinter(std::vector<std::string> command, Settings settings)
      : command_(std::move(command)), settings_(std::move(settings)) {}

  // Tells only that the program can be found; it is not started, so a later job can still fail.
  bool ready() const override { return !command_.empty() && locate_program(command_[0], settings_).ok(); }

  Result<std::unique_ptr<PrintJob>> open_job() override {
    if (command_.empty()) return Error{EINVAL, "PRN names no print command after \"|\""};
    const Result<std::string> path = locate_program(command_[0], settings_);
    if (!path.ok()) return path.error();
    int pipe_ends[2];
    // Close-on-exec matters most for the write end: a command that inherited it would hold its own
    // input open and never reach the end of it.
    if (::pipe2(pipe_ends, O_CLOEXEC) != 0) return system_error(errno, "cannot make a pipe");
    // This process drops its copy of the read end whether or not the start succeeds. If it kept
    // one, writing to a command that has ended would fill the pipe and block instead of failing
    // with EPIPE.
    const Result<pid_t> child = spawn_program(path.value(), command_, {.standard_input = pipe_ends[0],
                                                                        .discard_output = true});
    ::close(pipe_ends[0]);
    if (!child.ok()) {
      ::close(pipe_ends[1]);
      return child.error();
    }
    // From here the job owns the child and the write end, and its close() releases both.
    return std::unique_ptr<PrintJob>(std::make_unique<CommandJob>(child.value(), pipe_ends[1], command_[0]));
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

}  // namespace platform

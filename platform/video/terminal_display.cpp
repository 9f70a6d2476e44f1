/*
 * Holds the terminal while the program draws on it: chooses a descriptor, switches the modes,
 * paints pictures through writer_, and gives the terminal back on release, at exit or on a signal.
 * What the signal handlers need lives in the global hand_back, which open() fills before the
 * terminal is first taken. Handlers pass resizes and resumes on as flags plus a byte in the event
 * pipe, and handle_events() acts on them at the next present(). `held` says whether there is
 * anything to hand back, while released_ keeps present() quiet between release() and reclaim().
 */
#include "platform/video/terminal_display.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/video/terminfo_access.h"
#include "platform/core/transfer_loop.h"
#include "platform/files/work_files.h"
#include "platform/settings/settings.h"

namespace platform {

namespace {

// --- What a signal handler may need: plain data and system calls only. ----

struct HandBack {
  int fd = -1;
  int log_fd = -1;
  termios found{};      // the modes at start
  termios program{};    // the program's modes
  // Plain buffers with a length and no terminator, so that a handler can send them without
  // allocating or reading a std::string that the interrupted code is changing.
  char restore[256] = {};  // normal rendition, line drawing off, cursor shown, keypad local
  std::size_t restore_length = 0;
  char resume[128] = {};   // keypad transmit again, line drawing enabled
  std::size_t resume_length = 0;
  char park[32] = {};      // the cursor to the line below the picture
  std::size_t park_length = 0;
  int event_pipe[2] = {-1, -1};
  volatile sig_atomic_t held = 0;            // the program holds the terminal
  volatile sig_atomic_t resize_pending = 0;  // SIGWINCH came
  volatile sig_atomic_t resumed = 0;         // the program went on after a stop
};

// One for the whole process, since a signal handler is given no object to work on.
HandBack hand_back;

// Safe in a signal handler: the transfer loop allocates nothing. What
// cannot be written is dropped.
void write_fully(int fd, const char* bytes, std::size_t length) {
  // A negative descriptor stands for none, as log_fd does when no log is kept.
  if (fd < 0) return;
  std::size_t written = 0;
  transfer_fully(
      Direction::kWriting, length, [&](std::size_t done) { return ::write(fd, bytes + done, length - done); },
      &written);
}

void send_raw(const char* bytes, std::size_t length) {
  write_fully(hand_back.fd, bytes, length);
  write_fully(hand_back.log_fd, bytes, length);
}

void copy_into(char* target, std::size_t capacity, std::size_t& length, const std::string& text) {
  // Text beyond the capacity is cut, so the length is what was copied, which may be less than the
  // text.
  length = std::min(text.size(), capacity);
  std::memcpy(target, text.data(), length);
}

// Async-signal-safe.
void hand_terminal_back(Leave leave) {
  if (!hand_back.held) return;
  // Cleared before anything is written, so that a signal arriving midway finds nothing to do and
  // the strings are not sent twice.
  hand_back.held = 0;
  if (leave == Leave::below_picture) send_raw(hand_back.park, hand_back.park_length);
  send_raw(hand_back.restore, hand_back.restore_length);
  // TCSADRAIN waits until the bytes above have gone out under the program's modes before the old
  // modes return.
  tcsetattr(hand_back.fd, TCSADRAIN, &hand_back.found);
}

// Async-signal-safe.
void take_terminal_again() {
  tcsetattr(hand_back.fd, TCSADRAIN, &hand_back.program);
  send_raw(hand_back.resume, hand_back.resume_length);
  hand_back.held = 1;
}

void wake_event_reader() {
  const char byte = 'x';
  // The pipe does not block, so a full one cannot hang a handler, and a byte lost that way does no
  // harm because the pipe is readable already. Without a pipe the write fails and the flags wait
  // for the next present().
  [[maybe_unused]] const ssize_t ignored = ::write(hand_back.event_pipe[1], &byte, 1);
}

const char* crash_name(int signal_number) {
  switch (signal_number) {
    case SIGSEGV: return "segmentation fault";
    case SIGBUS: return "bus error";
    case SIGFPE: return "arithmetic exception";
    case SIGILL: return "illegal instruction";
    case SIGABRT: return "aborted";
    default: return "signal";
  }
}

// Ends the process by the signal's default action, so that a waiting parent sees the signal and
// not an ordinary exit. Where the signal is blocked during its own handler, the raise takes effect
// when the handler returns.
void die_by(int signal_number) {
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

void on_ending_signal(int signal_number) {
  hand_terminal_back(Leave::below_picture);
  remove_work_files();
  die_by(signal_number);
}

void on_crash_signal(int signal_number) {
  hand_terminal_back(Leave::below_picture);
  remove_work_files();
  // Written after the hand-back, so that the text appears below the picture in the normal
  // rendition. It is put together from ready strings by plain writes, since the heap may be
  // damaged by now.
  const char* program = program_invocation_short_name;
  const char* name = crash_name(signal_number);
  write_fully(STDERR_FILENO, program, std::strlen(program));
  write_fully(STDERR_FILENO, ": ended by ", 11);
  write_fully(STDERR_FILENO, name, std::strlen(name));
  write_fully(STDERR_FILENO, "\n", 1);
  die_by(signal_number);
}

void install_handler(int signal_number, void (*handler)(int), int flags);

void on_stop_signal(int) {
  const int saved_errno = errno;
  // Read first, because the hand-back clears `held`. A terminal already released to another
  // program must not be taken below.
  const bool was_held = hand_back.held;
  hand_terminal_back(Leave::cursor_in_place);
  ::signal(SIGTSTP, SIG_DFL);
  ::raise(SIGTSTP);
  // Going on after SIGCONT: take the terminal again; the key reader repaints.
  install_handler(SIGTSTP, &on_stop_signal, SA_RESTART);
  if (was_held) {
    take_terminal_again();
    hand_back.resumed = 1;
    wake_event_reader();
  }
  errno = saved_errno;
}

void on_resize_signal(int) {
  const int saved_errno = errno;
  // The flag is set before the wake-up, so that the reader finds it. Asking for the size and
  // painting are left to handle_events(), outside the handler.
  hand_back.resize_pending = 1;
  wake_event_reader();
  errno = saved_errno;
}

void install_handler(int signal_number, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(signal_number, &action, nullptr);
}

constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

void install_signal_handlers() {
  for (int s : kEndingSignals) install_handler(s, &on_ending_signal, 0);
  // SA_RESETHAND puts back the default action on entry and SA_NODEFER leaves the signal unblocked,
  // so the same fault inside the handler ends the process instead of running the handler again.
  for (int s : kCrashSignals) install_handler(s, &on_crash_signal, SA_NODEFER | SA_RESETHAND);
  install_handler(SIGTSTP, &on_stop_signal, SA_RESTART);
  install_handler(SIGWINCH, &on_resize_signal, SA_RESTART);
}

// Ending signals wait while a screen update is being written, so that the
// hand-back never lands inside an escape sequence.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (int s : kEndingSignals) sigaddset(&held, s);
    // SIGWINCH is left out because its handler writes to the pipe and not to the terminal. Signals
    // held here are delivered once the destructor restores the former mask.
    sigaddset(&held, SIGTSTP);
    sigprocmask(SIG_BLOCK, &held, &previous_);
  }
  ~EndingSignalsHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

 private:
  sigset_t previous_{};
};

void hand_back_at_exit() {
  // The last picture has to go out first, since a released TerminalDisplay ignores present().
  present();
  release(Leave::cursor_in_place);
}

termios program_modes(const termios& found) {
  termios modes = found;
  // Input arrives as typed: Enter stays a carriage return without ICRNL, and without IXON Ctrl-S
  // and Ctrl-Q come through as bytes.
  modes.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
  // With output processing on, the driver could turn a line feed into carriage return and line
  // feed, which would spoil a cursor_down string that is a bare line feed.
  modes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  // Turning ISIG off makes Ctrl-C a byte to read and not a SIGINT.
  modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return modes;
}

// The glyphs for the user's locale (LC_CTYPE from the environment), without
// changing the program's own locale.
GlyphTable glyphs_for_user_locale(const TerminalCaps& caps) {
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  // Copied, because a later setlocale call may overwrite the string that `current` points to.
  const std::string saved = current == nullptr ? "C" : current;
  std::setlocale(LC_CTYPE, "");
  GlyphTable glyphs = locale_glyphs(caps);
  std::setlocale(LC_CTYPE, saved.c_str());
  return glyphs;
}

}  // namespace

// The attribute map reads writer_.caps() because `caps` has been moved from by then. This relies
// on writer_ being declared before attributes_ in the class.
TerminalDisplay::TerminalDisplay(int output_fd, int input_fd, bool owns_fd, TerminalCaps caps, GlyphTable glyphs,
                                 bool monochrome)
    : output_fd_(output_fd),
      input_fd_(input_fd),
      owns_fd_(owns_fd),
      monochrome_(monochrome),
      writer_(std::move(caps), std::move(glyphs)),
      attributes_(attribute_map_for(writer_.caps(), monochrome)) {}

// Closing comes last, since the hand-back still writes to this descriptor. After an earlier
// release() the hand-back does nothing.
TerminalDisplay::~TerminalDisplay() {
  hand_terminal_back(Leave::cursor_in_place);
  if (owns_fd_) ::close(output_fd_);
}

std::unique_ptr<TerminalDisplay> TerminalDisplay::open(std::string* why_not) {
  auto fail = [&](const std::string& reason) {
    if (why_not != nullptr) *why_not = reason;
    return std::unique_ptr<TerminalDisplay>{};
  };
  // With standard output sent to a file, the picture goes to the terminal on standard input; with
  // both redirected, to the controlling terminal. Only that last descriptor is opened here, so
  // only it is closed on failure.
  int output_fd = isatty(STDOUT_FILENO) ? STDOUT_FILENO : isatty(STDIN_FILENO) ? STDIN_FILENO : -1;
  bool owns_fd = false;
  if (output_fd < 0) {
    output_fd = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (output_fd < 0) return fail("no terminal");
    owns_fd = true;
  }
  const int input_fd = isatty(STDIN_FILENO) ? STDIN_FILENO : output_fd;

  const Settings settings;
  const std::optional<std::string> type = settings.terminal_type();
  if (!type || !terminfo::set_up(type->c_str(), output_fd)) {
    if (owns_fd) ::close(output_fd);
    return fail(type ? "terminal type '" + *type + "' unknown to terminfo" : std::string("TERM names no terminal type"));
  }
  TerminalCaps caps = caps_of_current_terminal();
  if (caps.cup(0, 0).empty()) {
    if (owns_fd) ::close(output_fd);
    return fail("terminal '" + caps.name + "' cannot address the cursor");
  }
  termios found{};
  if (tcgetattr(output_fd, &found) != 0) {
    if (owns_fd) ::close(output_fd);
    return fail("cannot read the terminal modes");
  }

  const bool monochrome = caps.colours == 0 || settings.no_color();
  GlyphTable glyphs = glyphs_for_user_locale(caps);
  const bool line_drawing = std::any_of(glyphs.begin(), glyphs.end(), [](const GlyphBytes& g) { return g.line_drawing; });

  // The failure returns all lie above, so a failed open() leaves hand_back untouched. The strings
  // below must be copied before `caps` is moved into the display.
  hand_back.fd = output_fd;
  hand_back.found = found;
  hand_back.program = program_modes(found);
  copy_into(hand_back.restore, sizeof hand_back.restore, hand_back.restore_length,
            caps.reset_rendition + (line_drawing ? caps.exit_line_drawing : "") + caps.cursor_normal + caps.keypad_local);
  // Where the terminal needs it, line drawing is enabled before its first use,
  // again after every other program that had the terminal.
  copy_into(hand_back.resume, sizeof hand_back.resume, hand_back.resume_length,
            caps.keypad_transmit + (line_drawing ? caps.enable_line_drawing : ""));
  // Made once and kept for later displays. If it cannot be made, both ends are -1 and events are
  // noticed only when present() is called.
  if (hand_back.event_pipe[0] < 0 && ::pipe2(hand_back.event_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    hand_back.event_pipe[0] = hand_back.event_pipe[1] = -1;
  }
  if (hand_back.log_fd >= 0) ::close(hand_back.log_fd);
  hand_back.log_fd = -1;
  if (const std::optional<std::string> log_path = settings.terminal_log()) {
    hand_back.log_fd = ::open(log_path->c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  }

  std::unique_ptr<TerminalDisplay> display(
      new TerminalDisplay(output_fd, input_fd, owns_fd, std::move(caps), std::move(glyphs), monochrome));
  // A resize from now on is noticed: one between taking the size and the
  // program's other handlers would be lost, and a program started too small
  // would wait with its notice for good.
  install_handler(SIGWINCH, &on_resize_signal, SA_RESTART);
  // The size comes before the modes because it fills hand_back.park, which a hand-back may need as
  // soon as `held` is set.
  display->take_size();
  display->enter_program_modes();
  if (display->too_small_) display->show_size_notice();
  return display;
}

void TerminalDisplay::enter_program_modes() {
  take_terminal_again();
  // Counted here, since take_terminal_again() also serves a signal handler and keeps no count.
  bytes_sent_ += hand_back.resume_length;
  released_ = false;
}

void TerminalDisplay::take_size() {
  winsize size{};
  int rows = 0, columns = 0;
  if (ioctl(output_fd_, TIOCGWINSZ, &size) == 0) {
    rows = size.ws_row;
    columns = size.ws_col;
  }
  // Some terminals report a size of 0 by 0. The terminfo entry is asked next, and 24 by 80 is the
  // last resort.
  if (rows <= 0 || columns <= 0) {
    rows = terminfo::number_cap("lines") > 0 ? terminfo::number_cap("lines") : 24;
    columns = terminfo::number_cap("cols") > 0 ? terminfo::number_cap("cols") : 80;
  }
  rows_ = rows;
  columns_ = columns;
  // One line fewer than the picture has is accepted, so 24 lines pass and 23 do not.
  too_small_ = columns < kVideoColumns || rows < kVideoRows - 1;
  writer_.set_size(rows, columns);
  // At 50 lines the cursor parks on row 25, the first below the picture; at 24 lines on row 23,
  // the last there is. The limit also keeps the row within the address table.
  const std::string park = writer_.caps().cup(std::min(rows - 1, kVideoRows), 0);
  copy_into(hand_back.park, sizeof hand_back.park, hand_back.park_length, park);
}

void TerminalDisplay::send(const std::string& bytes) {
  if (bytes.empty()) return;
  EndingSignalsHeld held;
  send_raw(bytes.data(), bytes.size());
  bytes_sent_ += bytes.size();
}

void TerminalDisplay::show_size_notice() {
  char text[160];
  std::snprintf(text, sizeof text, "Please make the terminal at least 80 columns by 24 lines (it is %d by %d now).",
                columns_, rows_);
  const TerminalCaps& caps = writer_.caps();
  // The reset goes before the clear, because a terminal with back_colour_erase fills the screen
  // with the current background.
  send(caps.reset_rendition + caps.clear_screen + text);
}

void TerminalDisplay::handle_events() {
  // The pipe is emptied before the flags are looked at. The other way round, a signal between the
  // two steps could have its byte swallowed while its flag stayed unseen.
  if (hand_back.event_pipe[0] >= 0) {
    char drain[64];
    while (::read(hand_back.event_pipe[0], drain, sizeof drain) > 0) {
    }
  }
  if (hand_back.resumed) {
    hand_back.resumed = 0;
    writer_.forget();
  }
  if (hand_back.resize_pending) {
    // Cleared before the size is read, so that a further resize during take_size() sets it again
    // and is handled next time.
    hand_back.resize_pending = 0;
    take_size();
    if (too_small_ && !released_) show_size_notice();
  }
}

void TerminalDisplay::present(const VideoState& video) {
  if (released_) return;
  handle_events();
  // Tested only after handle_events(), which may just have changed it.
  if (too_small_) return;
  Picture picture;
  for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = attributes_.look(video.cells[i]);
  const CursorRequest cursor{visibility_of_shape(video.cursor_shape), video.cursor_row, video.cursor_column};
  buffer_.clear();
  writer_.update(picture, cursor, buffer_);
  send(buffer_);
}

void TerminalDisplay::release(Leave leave) {
  if (released_) return;
  // Worked out here because hand_terminal_back(), which also runs in handlers, reports no count.
  const std::size_t before = hand_back.restore_length + (leave == Leave::below_picture ? hand_back.park_length : 0);
  hand_terminal_back(leave);
  bytes_sent_ += before;
  released_ = true;
}

void TerminalDisplay::reclaim() {
  if (released_) enter_program_modes();
  // Done even when nothing was released, as the window may have changed size while another program
  // had it.
  take_size();
  if (too_small_) show_size_notice();
}

void TerminalDisplay::bell() {
  // The picture is brought up to date first, so that the sound does not come ahead of what it
  // belongs to. A window that is too small still gets the bell.
  present(video_state());
  if (!released_) send(writer_.caps().bell.empty() ? std::string("\a") : writer_.caps().bell);
}

int TerminalDisplay::event_fd() const { return hand_back.event_pipe[0]; }

// present() handles the pending events itself before it paints.
void TerminalDisplay::service_events(const VideoState& video) { present(video); }

bool use_terminal(std::string* why_not) {
  std::unique_ptr<TerminalDisplay> display = TerminalDisplay::open(why_not);
  if (!display) return false;
  use_display(std::move(display));
  static bool registered = false;
  // Once is enough: the handlers work on hand_back, which open() fills anew for each later
  // display.
  if (!registered) {
    registered = true;
    install_signal_handlers();
    std::atexit(&hand_back_at_exit);
  }
  return true;
}

}  // namespace platform

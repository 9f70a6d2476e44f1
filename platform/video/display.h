// Where the video memory is shown: a real terminal, or nowhere (headless).
//
// Choosing the display. A program starts headless: the cells are kept and
// nothing touches the terminal, which is what every unit test wants and gets
// without doing anything. A program that talks to the user calls
// platform::use_terminal() first thing in main(); from then on the cells are
// shown on the terminal, and the terminal is left in order on every way out
// (normal end, fatal exit through release(), SIGTERM, SIGHUP, SIGINT,
// SIGQUIT and the crash signals). Tests that need a particular adapter call
// platform::use_headless() with its settings.
//
// Bringing the terminal up to date. Writes only change the cell memory;
// present() sends what changed. The key reader calls it before every wait
// and every look for a key, a program for a notice it shows while it works,
// the bell before it sounds, the program side before a program starts and
// at exit (use_terminal() registers that last one with atexit): all that a
// step draws goes out in one update, at the fewest bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/video/video.h"

namespace platform {

// Where the cursor is left by release().
enum class Leave {
  cursor_in_place,  // where the program put it (chaining, child programs, exit)
  below_picture,    // the start of the line below the picture: for messages of a fatal end
};

class Display {
 public:
  virtual ~Display() = default;

  // What the BIOS reports for this display.
  virtual VideoMode mode() const = 0;
  virtual bool has_ega() const = 0;
  virtual std::uint16_t start_cursor_shape() const = 0;

  virtual void present(const VideoState& video) = 0;
  virtual void release(Leave leave) = 0;
  virtual void reclaim() = 0;
  virtual void forget_screen() = 0;
  virtual void bell() = 0;

  virtual int input_fd() const { return -1; }
  virtual int event_fd() const { return -1; }
  virtual void service_events(const VideoState&) {}
  virtual std::uint64_t bytes_sent() const { return 0; }
};

// The display in use: the program's own (the headless one until it chooses
// the terminal), unless a test put another in the services' record
// (platform/core/services.h).
Display& current_display();

// Sets the terminal up (terminfo through ncurses, raw modes, keypad
// transmit, signal handlers, an atexit hand-back) and makes it the display.
// The terminal is standard output (else standard input, else /dev/tty). The
// BIOS then reports mode 3 when the terminal has colours, mode 7 (monochrome)
// when it has none or NO_COLOR is set. SUITE_TERMLOG=path appends every byte
// sent to the terminal to that file. False, with the reason in `why_not`,
// when there is no terminal or terminfo does not know it; the display stays
// headless then. After it succeeds, ncurses' terminfo (tigetstr and friends)
// answers for this terminal.
bool use_terminal(std::string* why_not = nullptr);

// Makes `display` the program's own and resets the video memory to blanks
// (use_terminal() and use_headless() come through here).
void use_display(std::unique_ptr<Display> display);

// Brings the terminal up to date with the cell memory and the cursor.
// Does nothing while the terminal is released or too small.
void present();

// Hands the terminal back: normal rendition, keypad local mode, the cursor
// visible, the modes found at start; the screen keeps its picture. Safe to
// call twice and from a signal handler. Used before exec of another program,
// before a child program or shell, at exit, on a fatal exit and on signals.
void release(Leave leave = Leave::cursor_in_place);

// Takes the terminal back after release(): the program's modes again, and
// since another program may have written anything, the next present()
// repaints every cell.
void reclaim();

// The terminal's picture is unknown (another program wrote over it): the
// next present() repaints every cell.
void forget_screen();

// Sounds the bell (character 7) after bringing the terminal up to date.
void bell();

// The terminal's input descriptor for the key reader (-1 when headless). It
// is in raw mode while the terminal is held: no echo, no line editing, no
// signals from keys (Ctrl+C arrives as byte 3), no flow control.
int terminal_input_fd();

// A descriptor that becomes readable when a terminal event waits (a resize):
// the key reader polls it with the input and then calls
// service_terminal_events(). -1 when headless.
int terminal_event_fd();

// Handles waiting terminal events: after a resize the screen is repainted,
// or a notice is shown while the terminal is smaller than 80x24. The key
// reader calls it when its wait was interrupted or the event descriptor
// became readable; calling it at other times is harmless.
void service_terminal_events();

// Bytes sent to the terminal since it was set up (for the benchmark).
std::uint64_t terminal_bytes_sent();

}  // namespace platform

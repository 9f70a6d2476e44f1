// The display on a real terminal: sets it up through ncurses' terminfo,
// holds it in the program's modes, shows the video memory through a
// TerminalWriter, and hands it back on every way out (see display.h).
#pragma once

#include <termios.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/video/display.h"
#include "platform/video/rendition.h"
#include "platform/video/terminal_writer.h"

namespace platform {

class TerminalDisplay final : public Display {
 public:
  // Nothing, with the reason, when there is no usable terminal.
  static std::unique_ptr<TerminalDisplay> open(std::string* why_not);
  ~TerminalDisplay() override;

  VideoMode mode() const override { return {monochrome_ ? 7 : 3, kVideoColumns, 0}; }
  bool has_ega() const override { return true; }
  std::uint16_t start_cursor_shape() const override { return monochrome_ ? 0x0B0C : 0x0607; }

  void present(const VideoState& video) override;
  void release(Leave leave) override;
  void reclaim() override;
  void forget_screen() override { writer_.forget(); }
  void bell() override;

  int input_fd() const override { return input_fd_; }
  int event_fd() const override;
  void service_events(const VideoState& video) override;
  std::uint64_t bytes_sent() const override { return bytes_sent_; }

 private:
  TerminalDisplay(int output_fd, int input_fd, bool owns_fd, TerminalCaps caps, GlyphTable glyphs, bool monochrome);
  void enter_program_modes();
  void take_size();
  void handle_events();
  void show_size_notice();
  void send(const std::string& bytes);

  int output_fd_;
  int input_fd_;
  bool owns_fd_;
  bool monochrome_;
  TerminalWriter writer_;
  AttributeMap attributes_;
  bool released_ = false;
  bool too_small_ = false;
  int rows_ = kVideoRows;
  int columns_ = kVideoColumns;
  std::uint64_t bytes_sent_ = 0;
  std::string buffer_;
};

}  // namespace platform

// Shows one screen on the terminal and waits, for test_real_terminal.py:
//   terminal_probe wait    show, then wait for "q" (then end normally) or a signal
//   terminal_probe crash   show, then crash with SIGSEGV
//   terminal_probe abort   show, then end through ABORT_MESS
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/video/display.h"
#include "runtime/core/fatal_exit.h"
#include "screen/core/screen_state.h"
#include "screen/core/window_stack.h"

namespace {

void put(int row, int col, int attr, const char* text) {
  for (int i = 0; text[i] != '\0'; ++i) {
    POKE_W(static_cast<std::int16_t>(row), static_cast<std::int16_t>(col + i), static_cast<std::int16_t>(attr),
           static_cast<std::uint8_t>(text[i]));
  }
}

void double_frame(int attr) {
  const int rows = WINPTR->rows, cols = WINPTR->row_bytes / 2, b = 11 * 3;
  auto box = [&](int r, int c, int position) {
    POKE_W(static_cast<std::int16_t>(r), static_cast<std::int16_t>(c), static_cast<std::int16_t>(attr + kBoxFlag),
           static_cast<std::int16_t>(b + position));
  };
  box(1, 1, 2);
  box(1, cols, 1);
  box(rows, 1, 3);
  box(rows, cols, 4);
  for (int c = 2; c < cols; ++c) box(1, c, 7), box(rows, c, 7);
  for (int r = 2; r < rows; ++r) box(r, 1, 8), box(r, cols, 8);
}

void show_screen() {
  CREATE_W(1, 1, 23, 80);
  double_frame(5);
  put(2, 3, 2, " Probe title ");
  put(4, 3, 1, "Cr\x8Ame br\x96l\x82""e");
  screen::give_status_line();
  for (int c = 1; c <= 80; ++c) POKE_W(0, static_cast<std::int16_t>(c), 5, ' ');
  put(0, 2, 2, "Esc");
  put(0, 6, 5, "Exit");
  FLUSHSCR();
}

// Waits for "q" the way the key reader does: on the input and the terminal's
// event descriptor, servicing events (a resize) as they come.
void wait_for_quit() {
  pollfd fds[2] = {{platform::terminal_input_fd(), POLLIN, 0}, {platform::terminal_event_fd(), POLLIN, 0}};
  while (true) {
    platform::present();
    const int ready = ::poll(fds, 2, -1);
    if (ready < 0) {
      platform::service_terminal_events();
      continue;
    }
    if (fds[1].revents & POLLIN) platform::service_terminal_events();
    if (fds[0].revents & POLLIN) {
      char key = 0;
      if (::read(fds[0].fd, &key, 1) != 1 || key == 'q') return;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "wait";
  std::string why;
  if (!platform::use_terminal(&why)) {
    std::fprintf(stderr, "terminal_probe: %s\n", why.c_str());
    return 2;
  }
  show_screen();
  if (mode == "crash") ::raise(SIGSEGV);
  if (mode == "abort") ABORT_MESS("Probe stopped on purpose (%d)", 42);
  wait_for_quit();
  DELETE_W();
  return 0;
}

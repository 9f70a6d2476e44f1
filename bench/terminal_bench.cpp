// Scripted screens for the terminal-bytes benchmark. Run on a pseudo-terminal
// by bench_terminal.py, which reads what the terminal receives; this program
// tells it, on a control pipe, where each screen starts and ends, how many
// SUBPOKE calls it made, how many cells differ and what the picture must look
// like, and waits for its answer before going on.
//
//   terminal_bench CONTROL_FD ANSWER_FD
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <optional>
#include <string>

#include "platform/settings/settings.h"
#include "platform/video/cp437.h"
#include "platform/video/display.h"
#include "platform/video/rendition.h"
#include "platform/video/terminal_caps.h"
#include "platform/video/video.h"
#include "screen/core/screen_state.h"
#include "screen/core/window_stack.h"

namespace {

int control_fd = -1;
int answer_fd = -1;

void tell(const std::string& line) {
  const std::string text = line + "\n";
  if (::write(control_fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) std::exit(2);
}

void await_answer() {
  char byte = 0;
  while (::read(answer_fd, &byte, 1) == 1 && byte != '\n') {
  }
}


// The picture as the terminal must show it: rows of (glyph, fg, bg, flags).
std::string picture_json(const platform::AttributeMap& map) {
  std::string json = "[";
  const platform::CellMemory& cells = platform::video_state().cells;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const platform::Look look = map.look(cells[i]);
    const platform::Rendition& r = look.rendition;
    std::string glyph = platform::utf8_of(platform::cp437_glyph(look.glyph).unicode);
    if (glyph == "\"" || glyph == "\\") glyph = "\\" + glyph;
    std::string flags;
    if (r.flags & platform::kBold) flags += "B";
    if (r.flags & platform::kUnderline) flags += "U";
    if (r.flags & platform::kBlink) flags += "K";
    if (r.flags & platform::kReverse) flags += "R";
    const int foreground = r.foreground == platform::kAnyColour ? -1 : r.foreground;
    json += (i ? "," : "") + std::string("[\"") + glyph + "\"," + std::to_string(foreground) + "," +
            std::to_string(r.background) + ",\"" + flags + "\"]";
  }
  return json + "]";
}

struct Case {
  const char* name;
  platform::CellMemory before;
  std::uint64_t writes;
};

// `assumed` is the picture the window stack takes the screen for; nothing
// when it repaints whatever the screen shows.
Case begin(const char* name, std::optional<platform::CellMemory> assumed) {
  tell(std::string("start ") + name + " " + std::to_string(platform::terminal_bytes_sent()) + " " +
       (assumed ? "known" : "unknown"));
  await_answer();
  platform::CellMemory before = assumed ? *assumed : platform::video_state().cells;
  if (!assumed) std::fill(before.begin(), before.begin() + 24 * 80, platform::Cell{0, 0xFF});
  return Case{name, before, platform::video_state().cell_writes};
}

void end(const Case& c, const platform::AttributeMap& map) {
  platform::present();
  int differing = 0;
  const platform::CellMemory& after = platform::video_state().cells;
  for (std::size_t i = 0; i < after.size(); ++i) differing += after[i] == c.before[i] ? 0 : 1;
  tell(std::string("done ") + c.name + " " + std::to_string(platform::terminal_bytes_sent()) + " " +
       std::to_string(platform::video_state().cell_writes - c.writes) + " " + std::to_string(differing) + " " +
       picture_json(map));
  await_answer();
}

void put(int row, int col, int attr, const char* text) {
  for (int i = 0; text[i] != '\0'; ++i) {
    POKE_W(static_cast<std::int16_t>(row), static_cast<std::int16_t>(col + i), static_cast<std::int16_t>(attr),
           static_cast<std::uint8_t>(text[i]));
  }
}

// A frame around the current window in box set `set`.
void frame(int set, int attr) {
  const int rows = WINPTR->rows, cols = WINPTR->row_bytes / 2, b = 11 * set;
  const auto box = [&](int r, int c, int position) {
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

// A key legend: carets toggle the highlight, ">" puts the rest at the right.
void legend(const char* text) {
  const bool flush = screen::give_status_line();
  for (int c = 1; c <= 80; ++c) POKE_W(0, static_cast<std::int16_t>(c), 5, ' ');
  const char* right = std::strchr(text, '>');
  int col = 2;
  bool bright = false;
  for (const char* p = text; *p != '\0' && p != right; ++p) {
    if (*p == '^') {
      bright = !bright;
      continue;
    }
    POKE_W(0, static_cast<std::int16_t>(col++), bright ? 2 : 5, static_cast<std::uint8_t>(*p));
  }
  if (right != nullptr) put(0, 80 - static_cast<int>(std::strlen(right + 1)), 2, right + 1);
  if (flush) FLUSHSCR();
}

void full_screen_window() {
  CREATE_W(1, 1, 23, 80);
  frame(3, 5);
  put(2, 3, 2, "                         Recipes of the house                          ");
  // Code page 437 bytes; \202 is the e acute, in octal since a hex escape would take the e after it.
  const char* dishes[] = {
      "Cr\x8Ame br\x96l\202e with caramel",  "K\x84sesp\x84tzle from the Allg\x84u",
      "Jalape\xA4o salsa, fresh",            "Cr\x88pes Suzette",
      "P\x83t\x82 de campagne",               "M\x81sli with yoghurt",
      "Paella \x85 la valenciana",            "G\x83teau au chocolat",
  };
  int row = 5;
  for (const char* dish : dishes) {
    put(row, 6, 5, "\xFE");
    put(row, 8, 1, dish);
    put(row, 46, 1, "serves 4   40 min");
    row += 2;
  }
  legend("^F1^ Help  ^Arrows^ Select  ^Enter^ Invoke  ^Esc^ Exit> SELECT ");
  FLUSHSCR();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: terminal_bench CONTROL_FD ANSWER_FD (run by bench_terminal.py)\n", stderr);
    return 2;
  }
  control_fd = std::atoi(argv[1]);
  answer_fd = std::atoi(argv[2]);
  std::string why;
  if (!platform::use_terminal(&why)) {
    std::fprintf(stderr, "terminal_bench: %s\n", why.c_str());
    return 2;
  }
  const std::optional<platform::TerminalCaps> caps =
      platform::caps_of_terminal_type(platform::Settings().terminal_type().value_or(""));
  if (!caps) return 2;
  const platform::AttributeMap map = platform::attribute_map_for(*caps, platform::bios_get_mode().mode == 7);

  // (a) First paint. The screen holds what the window stack takes it for:
  // blank cells in the colour of attribute index 1.
  const bool monochrome = platform::bios_get_mode().mode == 7;
  platform::bios_clear_rectangle(0, 0, 24, 79, (monochrome ? screen::kMonochromePalette : screen::kColourPalette)[1]);
  Case a = begin("a", platform::video_state().cells);
  full_screen_window();
  end(a, map);

  // (b) One cell changed, shown as line output.
  Case b = begin("b", platform::video_state().cells);
  put(9, 30, 2, "*");
  FLUSHLN();
  end(b, map);

  // (c) One 80-cell line rewritten.
  Case c = begin("c", platform::video_state().cells);
  put(12, 1, 2, "  Today: Cr\x8Ame br\x96l\x82""e, K\x84sesp\x84tzle and a salad of the season, for 6 people   ");
  FLUSHLN();
  end(c, map);

  // (d) A 10x40 framed window created over the screen, then deleted.
  Case d1 = begin("d-create", platform::video_state().cells);
  CREATE_W(7, 21, 10, 40);
  frame(0, 5);
  put(2, 3, 2, " Print the grocery list? ");
  put(4, 3, 1, "Printer:  LPT1");
  put(5, 3, 1, "Copies:   1");
  legend("^Enter^ Print  ^Esc^ Cancel> PRINT ");
  FLUSHSCR();
  end(d1, map);

  Case d2 = begin("d-delete", platform::video_state().cells);
  DELETE_W();
  FLUSHSCR();
  end(d2, map);

  // (e) REDRAWS after the screen was cleared: as after a DOS command.
  RESETSCR();
  platform::present();
  platform::release();
  platform::reclaim();
  Case e = begin("e", std::nullopt);
  REDRAWS();
  end(e, map);

  screen::discard_window_stack();
  return 0;
}

// The terminal writer's time per update, for each terminal type given: a
// full repaint of a screen of frames and text in six colours (the first
// paint of a program, or a repaint after a shell), and a change of one
// cell of it (typing into a field). Each figure is the least, median and
// greatest over the runs, in microseconds per update, with the bytes sent.
//
//   terminal_writer_time [--runs N] [TERM...]     (xterm-256color vt100 linux)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/video/glyph_table.h"
#include "platform/video/rendition.h"
#include "platform/video/terminal_caps.h"
#include "platform/video/terminal_writer.h"

namespace {

using Clock = std::chrono::steady_clock;

// A screen as the programs draw them: a frame, rows of text in six colours
// with blanks between, a bright key legend.
platform::CellMemory sample_screen() {
  platform::CellMemory cells;
  cells.fill(platform::Cell{0x20, 0x0F});
  const std::uint8_t colours[] = {0x0F, 0x0E, 0x1F, 0x30, 0x0B, 0x4F};
  for (int r = 0; r < 25; ++r) {
    for (int c = 0; c < 80; ++c) {
      platform::Cell& cell = cells[static_cast<std::size_t>(r * 80 + c)];
      if (r == 1 || r == 22 || (r > 1 && r < 22 && (c == 0 || c == 79))) {
        cell = platform::Cell{0xC4, 0x0F};
      } else if (r > 1 && r < 22 && c > 3 && c < 70 && (r * 7 + c) % 5 < 3) {
        cell = platform::Cell{static_cast<std::uint8_t>('a' + (r + c) % 26), colours[(r / 3 + c / 17) % 6]};
      }
    }
  }
  return cells;
}

struct Spread {
  double least, median, greatest;
};

Spread spread_of(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return {values.front(), values[values.size() / 2], values.back()};
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 21;
  std::vector<std::string> types;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else {
      types.emplace_back(argv[i]);
    }
  }
  if (types.empty()) types = {"xterm-256color", "vt100", "linux"};
  std::printf("%-16s %-26s %10s %10s %10s %7s\n", "TERM", "update", "least us", "median us", "most us", "bytes");
  for (const std::string& type : types) {
    const std::optional<platform::TerminalCaps> caps = platform::caps_of_terminal_type(type);
    if (!caps) {
      std::fprintf(stderr, "terminal_writer_time: %s: unknown terminal type\n", type.c_str());
      return 2;
    }
    const platform::AttributeMap map = platform::attribute_map_for(*caps, caps->colours == 0);
    platform::TerminalWriter writer(*caps, platform::utf8_glyphs());
    writer.set_size(25, 80);
    const platform::CellMemory cells = sample_screen();
    platform::Picture picture;
    for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = map.look(cells[i]);

    std::vector<double> repaint, change;
    std::size_t repaint_bytes = 0, change_bytes = 0;
    std::string out;
    for (int run = 0; run < runs; ++run) {
      writer.forget();
      out.clear();
      const Clock::time_point start = Clock::now();
      writer.update(picture, platform::CursorRequest{}, out);
      repaint.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
      repaint_bytes = out.size();
    }
    for (int run = 0; run < runs; ++run) {
      picture[static_cast<std::size_t>(5 * 80 + 10 + run % 20)] =
          map.look(platform::Cell{static_cast<std::uint8_t>('A' + run % 26), 0x70});
      out.clear();
      const Clock::time_point start = Clock::now();
      writer.update(picture, platform::CursorRequest{platform::CursorVisibility::normal, 5, 11 + run % 20}, out);
      change.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
      change_bytes = out.size();
    }
    const Spread r = spread_of(repaint), c = spread_of(change);
    std::printf("%-16s %-26s %10.1f %10.1f %10.1f %7zu\n", type.c_str(), "full repaint", r.least, r.median,
                r.greatest, repaint_bytes);
    std::printf("%-16s %-26s %10.1f %10.1f %10.1f %7zu\n", type.c_str(), "one cell typed", c.least, c.median,
                c.greatest, change_bytes);
  }
  return 0;
}

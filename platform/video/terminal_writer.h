// Sends the picture of the video memory to a terminal with few bytes. It
// keeps what it sent (the picture, the cursor position, the rendition) and
// sends only cells that look different, choosing for each the cheapest way:
// the shortest cursor move or printing through a few right cells, the
// shortest rendition change, clearing to the end of a line or erasing a run
// of blanks where the terminal can, clearing the screen for a full repaint.
// Pure code over TerminalCaps: it writes into a string and owns no terminal.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "platform/video/cursor_motion.h"
#include "platform/video/glyph_table.h"
#include "platform/video/rendition.h"
#include "platform/video/rendition_change.h"
#include "platform/video/terminal_caps.h"

namespace platform {

inline constexpr int kScreenCells = kVideoRows * kVideoColumns;
using Picture = std::array<Look, kScreenCells>;

enum class CursorVisibility { hidden, normal, very_visible };

struct CursorRequest {
  CursorVisibility visibility = CursorVisibility::hidden;
  int row = 0;
  int column = 0;
};

// What a BIOS cursor shape looks like: bit 5 of the start line hides it, a
// shape of four or more scan lines is the very visible block.
CursorVisibility visibility_of_shape(std::uint16_t shape);

class TerminalWriter {
 public:
  TerminalWriter(TerminalCaps caps, GlyphTable glyphs);
  TerminalWriter(const TerminalWriter&) = delete;
  TerminalWriter& operator=(const TerminalWriter&) = delete;

  // The terminal's size; at least 80 columns are assumed. Forgets.
  void set_size(int rows, int columns);

  // The terminal's picture, cursor and rendition are unknown: the next
  // update repaints everything.
  void forget();

  // Appends to `out` the bytes that make the terminal show `wanted` (the rows
  // the terminal has) and the cursor as requested. Line drawing is switched
  // off again by the end of the bytes.
  void update(const Picture& wanted, const CursorRequest& cursor, std::string& out);

  const TerminalCaps& caps() const { return caps_; }

 private:
  using Row = std::array<Look, kVideoColumns>;
  struct State {
    CursorPosition position;
    std::optional<Rendition> pen;
    std::optional<bool> line_drawing;
  };
  class Sink;

  void clear_screen(State& st, Sink& sink, const Picture& wanted, int rows);
  bool clearing_pays(const Picture& wanted, int rows) const;
  void paint_range(State& st, Sink& sink, int row, Row& sent, const Look* wanted, int from, int to,
                   bool allow_erase) const;
  int next_difference(int row, const Row& sent, const Look* wanted, int from, int to) const;
  void reach(State& st, Sink& sink, int row, int column, const Row& sent, const Look* wanted) const;
  bool try_clear_line(State& st, Sink& sink, int row, int column, Row& sent, const Look* wanted) const;
  int try_erase_run(State& st, Sink& sink, int row, int column, Row& sent, const Look* wanted) const;
  void put_glyph(State& st, Sink& sink, int row, int column, const Look& look) const;
  void put_move(State& st, Sink& sink, int row, int column) const;
  void put_pen(State& st, Sink& sink, const Rendition& to) const;
  Rendition pen_for(const State& st, const Look& look) const;
  bool erase_gives(std::int16_t background) const;
  std::optional<std::pair<int, int>> landing(const State& st) const;

  TerminalCaps caps_;
  GlyphTable glyphs_;
  CursorMotion motion_;
  RenditionChange change_;
  bool uses_line_drawing_ = false;
  int rows_ = kVideoRows;
  int columns_ = kVideoColumns;

  std::array<Row, kVideoRows> sent_{};
  bool content_known_ = false;
  State state_;
  std::optional<CursorVisibility> visibility_;
};

}  // namespace platform

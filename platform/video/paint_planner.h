// The cheapest bytes that turn the picture a terminal shows into the wanted
// one. The cells are gone through in screen order, top left to bottom
// right, as a shortest path: at each cell the terminal may be in one of a
// few states (the cursor on the cell or waiting to wrap before it, the
// rendition, an erase in force over the rest of the row or the screen, line
// drawing on or off), and from each state the ways on are weighed by their
// bytes: printing the cell (with the shortest rendition change, through
// cells that are right already when that is shorter than moving), moving
// the cursor to a later cell that needs painting, erasing to the end of
// the row or of the screen, erasing a run of characters, or clearing the
// whole screen first. Cells that show what is wanted already cost nothing.
// The path found is then sent: no other way through the cells in this
// order, with these capabilities, sends fewer bytes.
//
// Pure code over TerminalCaps: it writes into a string and owns no terminal.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/video/cursor_motion.h"
#include "platform/video/glyph_table.h"
#include "platform/video/rendition.h"
#include "platform/video/rendition_change.h"
#include "platform/video/terminal_caps.h"

namespace platform {

inline constexpr int kScreenCells = kVideoRows * kVideoColumns;
using Picture = std::array<Look, kScreenCells>;

// Never equal to the look of a cell: marks cells whose picture is unknown.
inline constexpr Look kUnknownLook{0x00, {-3, -3, 0}};

// What the terminal is set to, as far as the writer knows: where the
// cursor is, the rendition, whether line drawing is on (nothing: unknown).
struct TerminalState {
  CursorPosition position;
  std::optional<Rendition> pen;
  std::optional<bool> line_drawing;
};

class PaintPlanner {
 public:
  // Keeps references: the caps, glyphs, motion and change must outlive it.
  PaintPlanner(const TerminalCaps& caps, const GlyphTable& glyphs, const CursorMotion& motion,
               const RenditionChange& change);
  ~PaintPlanner();
  PaintPlanner(const PaintPlanner&) = delete;
  PaintPlanner& operator=(const PaintPlanner&) = delete;

  // The terminal's size: `rows` of the picture are shown (at most 25); the
  // terminal has `columns` (at least 80; beyond 80 nothing is painted).
  void set_size(int rows, int columns);

  // Appends to `out` the bytes that make the terminal, which shows `shown`
  // (cells of kUnknownLook unknown) and is in `state`, show `wanted`, with
  // line drawing off at the end and the cursor at `cursor` when one is
  // given. `shown` and `state` are brought up to date.
  void paint(const Picture& wanted, Picture& shown, TerminalState& state,
             std::optional<std::pair<int, int>> cursor, std::string& out);

 private:
  class Search;
  struct Workspace;

  const TerminalCaps& caps_;
  const GlyphTable& glyphs_;
  const CursorMotion& motion_;
  const RenditionChange& change_;
  std::string erase_display_;  // ESC [ 2 J where the terminal's ed is the plain ESC [ J
  int terminal_rows_ = kVideoRows;
  int rows_ = kVideoRows;  // of the picture, shown
  int columns_ = kVideoColumns;
  std::unique_ptr<Workspace> workspace_;  // what each search works in, kept between updates
};

}  // namespace platform

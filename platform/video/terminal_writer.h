// Sends the picture of the video memory to a terminal with the least bytes.
// It keeps what it sent (the picture, the cursor position, the rendition,
// line drawing, the cursor's visibility) and has the paint planner find the
// cheapest bytes from there to the wanted picture; the cursor's visibility
// is sent only when it changes. Pure code over TerminalCaps: it writes into
// a string and owns no terminal.
#pragma once

#include <optional>
#include <string>

#include "platform/video/cursor_motion.h"
#include "platform/video/glyph_table.h"
#include "platform/video/paint_planner.h"
#include "platform/video/rendition.h"
#include "platform/video/rendition_change.h"
#include "platform/video/terminal_caps.h"

namespace platform {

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
  void put_visibility(CursorVisibility visibility, std::string& out);

  TerminalCaps caps_;
  GlyphTable glyphs_;
  CursorMotion motion_;
  RenditionChange change_;
  PaintPlanner planner_;
  bool uses_line_drawing_ = false;
  // cvvis alone shows a hidden cursor (it sets every mode civis resets).
  bool very_visible_shows_ = false;
  int rows_ = kVideoRows;

  Picture shown_{};
  TerminalState state_;
  std::optional<CursorVisibility> visibility_;
};

}  // namespace platform

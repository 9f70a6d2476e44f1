#include "platform/video/terminal_writer.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <string_view>

namespace platform {
namespace {

// The private modes (ESC [ ? n ; ... h or l) that `bytes` set (final 'h')
// or reset (final 'l').
std::set<std::string> private_modes(std::string_view bytes, char final_byte) {
  std::set<std::string> modes;
  for (std::size_t at = bytes.find("\x1b[?"); at != std::string_view::npos; at = bytes.find("\x1b[?", at + 1)) {
    std::size_t end = at + 3;
    while (end < bytes.size() && (std::isdigit(static_cast<unsigned char>(bytes[end])) || bytes[end] == ';')) ++end;
    if (end >= bytes.size() || bytes[end] != final_byte) continue;
    std::string_view list = bytes.substr(at + 3, end - at - 3);
    while (!list.empty()) {
      const std::size_t semicolon = list.find(';');
      modes.emplace(list.substr(0, semicolon));
      list = semicolon == std::string_view::npos ? std::string_view{} : list.substr(semicolon + 1);
    }
  }
  return modes;
}

// Whether the very visible cursor string also shows a cursor the invisible
// one hid: it sets every private mode that one resets (xterm's
// ESC [ ? 12 ; 25 h against ESC [ ? 25 l). Where it does not (screen's
// ESC [ 34 l changes only the shape), the normal cursor is shown first.
bool very_visible_also_shows(const TerminalCaps& caps) {
  const std::set<std::string> hidden = private_modes(caps.cursor_invisible, 'l');
  const std::set<std::string> shown = private_modes(caps.cursor_visible, 'h');
  return !hidden.empty() && std::includes(shown.begin(), shown.end(), hidden.begin(), hidden.end());
}

}  // namespace

CursorVisibility visibility_of_shape(std::uint16_t shape) {
  if (shape & kHiddenCursorShape) return CursorVisibility::hidden;
  const int start = (shape >> 8) & 0x1F;
  const int end = shape & 0x1F;
  return end - start >= 3 ? CursorVisibility::very_visible : CursorVisibility::normal;
}

TerminalWriter::TerminalWriter(TerminalCaps caps, GlyphTable glyphs)
    : caps_(std::move(caps)),
      glyphs_(std::move(glyphs)),
      motion_(caps_),
      change_(caps_),
      planner_(caps_, glyphs_, motion_, change_) {
  uses_line_drawing_ = std::any_of(glyphs_.begin(), glyphs_.end(), [](const GlyphBytes& g) { return g.line_drawing; });
  very_visible_shows_ = very_visible_also_shows(caps_);
  forget();
}

void TerminalWriter::set_size(int rows, int columns) {
  rows_ = rows;
  motion_.set_columns(columns);
  planner_.set_size(rows, columns);
  forget();
}

void TerminalWriter::forget() {
  state_ = TerminalState{};
  if (!uses_line_drawing_) state_.line_drawing = false;
  visibility_.reset();
  shown_.fill(kUnknownLook);
}

void TerminalWriter::put_visibility(CursorVisibility visibility, std::string& out) {
  if (visibility_ == visibility) return;
  switch (visibility) {
    case CursorVisibility::hidden:
      out += caps_.cursor_invisible;
      break;
    case CursorVisibility::normal:
      out += caps_.cursor_normal;
      break;
    case CursorVisibility::very_visible:
      if (caps_.cursor_visible.empty()) {
        out += caps_.cursor_normal;
      } else {
        // From hidden, a very visible cursor that does not show itself needs showing first.
        if (visibility_ != CursorVisibility::normal && !very_visible_shows_) out += caps_.cursor_normal;
        out += caps_.cursor_visible;
      }
      break;
  }
  visibility_ = visibility;
}

void TerminalWriter::update(const Picture& wanted, const CursorRequest& cursor, std::string& out) {
  const int rows = std::min(rows_, kVideoRows);
  // The cursor goes out of sight before the cells are written.
  if (cursor.visibility == CursorVisibility::hidden) put_visibility(CursorVisibility::hidden, out);
  std::optional<std::pair<int, int>> place;
  if (cursor.visibility != CursorVisibility::hidden && cursor.row >= 0 && cursor.row < rows && cursor.column >= 0 &&
      cursor.column < kVideoColumns) {
    place = std::pair{cursor.row, cursor.column};
  }
  planner_.paint(wanted, shown_, state_, place, out);
  if (cursor.visibility != CursorVisibility::hidden) put_visibility(cursor.visibility, out);
}

}  // namespace platform

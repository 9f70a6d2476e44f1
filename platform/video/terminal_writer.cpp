#include "platform/video/terminal_writer.h"

#include <algorithm>
#include <map>
#include <string_view>

namespace platform {
namespace {

// Never equal to the look of a cell: marks cells whose picture is unknown.
constexpr Look kUnknownLook{0x00, {-3, -3, 0}};

// Printing through cells that are right already is tried for gaps up to this.
constexpr int kLongestPrintThrough = 12;

bool shows_on_blank(const Rendition& r) { return (r.flags & (kUnderline | kReverse)) != 0; }

}  // namespace

// Collects bytes, or only counts them when trying a way out.
class TerminalWriter::Sink {
 public:
  explicit Sink(std::string* out) : out_(out) {}
  void put(std::string_view bytes) {
    size_ += bytes.size();
    if (out_ != nullptr) out_->append(bytes);
  }
  std::size_t size() const { return size_; }

 private:
  std::string* out_;
  std::size_t size_ = 0;
};

CursorVisibility visibility_of_shape(std::uint16_t shape) {
  if (shape & kHiddenCursorShape) return CursorVisibility::hidden;
  const int start = (shape >> 8) & 0x1F;
  const int end = shape & 0x1F;
  return end - start >= 3 ? CursorVisibility::very_visible : CursorVisibility::normal;
}

TerminalWriter::TerminalWriter(TerminalCaps caps, GlyphTable glyphs)
    : caps_(std::move(caps)), glyphs_(std::move(glyphs)), motion_(caps_), change_(caps_) {
  uses_line_drawing_ = std::any_of(glyphs_.begin(), glyphs_.end(), [](const GlyphBytes& g) { return g.line_drawing; });
  forget();
}

void TerminalWriter::set_size(int rows, int columns) {
  rows_ = rows;
  columns_ = std::max(columns, kVideoColumns);
  forget();
}

void TerminalWriter::forget() {
  content_known_ = false;
  state_ = State{};
  if (!uses_line_drawing_) state_.line_drawing = false;
  visibility_.reset();
  for (Row& row : sent_) row.fill(kUnknownLook);
}

bool TerminalWriter::erase_gives(std::int16_t background) const {
  return caps_.back_colour_erase || background == kDefaultColour;
}

Rendition TerminalWriter::pen_for(const State& st, const Look& look) const {
  if (!look.is_blank()) return look.rendition;
  const std::int16_t background = look.rendition.background;
  if (st.pen && st.pen->background == background && !shows_on_blank(*st.pen)) return *st.pen;
  const Rendition plain{kDefaultColour, background, 0};
  if (!st.pen) return plain;
  const Rendition kept{st.pen->foreground, background, static_cast<std::uint8_t>(st.pen->flags & ~(kUnderline | kReverse))};
  return change_.bytes(st.pen, kept).size() < change_.bytes(st.pen, plain).size() ? kept : plain;
}

void TerminalWriter::put_pen(State& st, Sink& sink, const Rendition& to) const {
  if (st.pen && *st.pen == to) return;
  if (change_.resets(st.pen, to) && !caps_.exit_line_drawing.empty() &&
      caps_.reset_rendition.find(caps_.exit_line_drawing) != std::string::npos) {
    st.line_drawing = false;
  }
  sink.put(change_.bytes(st.pen, to));
  st.pen = to;
}

void TerminalWriter::put_move(State& st, Sink& sink, int row, int column) const {
  sink.put(motion_.move(st.position, row, column));
  st.position = CursorPosition{row, column, true, false};
}

std::optional<std::pair<int, int>> TerminalWriter::landing(const State& st) const {
  const CursorPosition& p = st.position;
  if (!p.known) return std::nullopt;
  if (!p.waiting) return std::pair{p.row, p.column};
  if (caps_.auto_margins && p.row + 1 < rows_) return std::pair{p.row + 1, 0};
  return std::nullopt;
}

void TerminalWriter::put_glyph(State& st, Sink& sink, int row, int column, const Look& look) const {
  put_pen(st, sink, pen_for(st, look));
  const GlyphBytes& glyph = glyphs_[look.glyph];
  if (st.line_drawing != glyph.line_drawing) {
    sink.put(glyph.line_drawing ? caps_.enter_line_drawing : caps_.exit_line_drawing);
    st.line_drawing = glyph.line_drawing;
  }
  sink.put(glyph.bytes);
  if (column + 1 < columns_) {
    st.position = CursorPosition{row, column + 1, true, false};
  } else if (caps_.auto_margins && caps_.eat_newline_glitch) {
    st.position = CursorPosition{row, column, true, true};
  } else if (caps_.auto_margins) {
    st.position = row + 1 < rows_ ? CursorPosition{row + 1, 0, true, false} : CursorPosition{};
  } else {
    st.position = CursorPosition{row, column, true, false};
  }
}

int TerminalWriter::next_difference(int row, const Row& sent, const Look* wanted, int from, int to) const {
  // Printing the terminal's last cell would scroll a terminal that wraps at once.
  const bool last_cell_scrolls = caps_.auto_margins && !caps_.eat_newline_glitch && row == rows_ - 1 &&
                                 columns_ == kVideoColumns;
  for (int column = from; column < to; ++column) {
    if (sent[static_cast<std::size_t>(column)] == wanted[column]) continue;
    if (last_cell_scrolls && column == kVideoColumns - 1) continue;
    return column;
  }
  return -1;
}

void TerminalWriter::reach(State& st, Sink& sink, int row, int column, const Row& sent, const Look* wanted) const {
  const auto land = landing(st);
  if (land && *land == std::pair{row, column}) return;
  const std::string move = motion_.move(st.position, row, column);
  if (land && land->first == row && land->second < column && column - land->second <= kLongestPrintThrough) {
    bool all_right = true;
    for (int k = land->second; k < column; ++k) all_right = all_right && sent[static_cast<std::size_t>(k)] == wanted[k];
    if (all_right) {
      State trial = st;
      Sink count(nullptr);
      for (int k = land->second; k < column; ++k) put_glyph(trial, count, row, k, wanted[k]);
      if (count.size() <= move.size()) {
        for (int k = land->second; k < column; ++k) put_glyph(st, sink, row, k, wanted[k]);
        return;
      }
    }
  }
  sink.put(move);
  st.position = CursorPosition{row, column, true, false};
}

bool TerminalWriter::try_clear_line(State& st, Sink& sink, int row, int column, Row& sent, const Look* wanted) const {
  if (caps_.clear_to_line_end.empty() || !wanted[column].is_blank()) return false;
  const Look blank = wanted[column];
  if (!erase_gives(blank.rendition.background)) return false;
  for (int k = column; k < kVideoColumns; ++k) {
    if (!(wanted[k] == blank)) return false;
  }
  auto clear = [&](State& s, Sink& out) {
    put_move(s, out, row, column);
    if (caps_.back_colour_erase) put_pen(s, out, pen_for(s, blank));
    out.put(caps_.clear_to_line_end);
  };
  State by_clearing = st;
  Sink clearing(nullptr);
  clear(by_clearing, clearing);
  State by_printing = st;
  Sink printing(nullptr);
  Row scratch = sent;
  paint_range(by_printing, printing, row, scratch, wanted, column, kVideoColumns, false);
  if (clearing.size() >= printing.size()) return false;
  clear(st, sink);
  std::fill(sent.begin() + column, sent.end(), blank);
  return true;
}

int TerminalWriter::try_erase_run(State& st, Sink& sink, int row, int column, Row& sent, const Look* wanted) const {
  if (!wanted[column].is_blank()) return -1;
  const Look blank = wanted[column];
  if (!erase_gives(blank.rendition.background)) return -1;
  int end = column;
  while (end < kVideoColumns && wanted[end] == blank) ++end;
  const int length = end - column;
  if (length < 2 || caps_.erase_chars[static_cast<std::size_t>(length)].empty()) return -1;

  Row erased = sent;
  std::fill(erased.begin() + column, erased.begin() + end, blank);
  const int next = next_difference(row, erased, wanted, end, kVideoColumns);
  auto erase = [&](State& s, Sink& out) {
    put_move(s, out, row, column);
    if (caps_.back_colour_erase) put_pen(s, out, pen_for(s, blank));
    out.put(caps_.erase_chars[static_cast<std::size_t>(length)]);
    if (next >= 0) reach(s, out, row, next, erased, wanted);
  };
  State by_erasing = st;
  Sink erasing(nullptr);
  erase(by_erasing, erasing);
  State by_printing = st;
  Sink printing(nullptr);
  Row scratch = sent;
  paint_range(by_printing, printing, row, scratch, wanted, column, end, false);
  if (next >= 0) reach(by_printing, printing, row, next, scratch, wanted);
  if (erasing.size() >= printing.size()) return -1;
  erase(st, sink);
  sent = erased;
  return next >= 0 ? next : kVideoColumns;
}

void TerminalWriter::paint_range(State& st, Sink& sink, int row, Row& sent, const Look* wanted, int from, int to,
                                 bool allow_erase) const {
  int column = from;
  while (true) {
    const int next = next_difference(row, sent, wanted, column, to);
    if (next < 0) return;
    reach(st, sink, row, next, sent, wanted);
    if (allow_erase) {
      if (try_clear_line(st, sink, row, next, sent, wanted)) return;
      if (const int after = try_erase_run(st, sink, row, next, sent, wanted); after >= 0) {
        column = after;
        continue;
      }
    }
    put_glyph(st, sink, row, next, wanted[next]);
    sent[static_cast<std::size_t>(next)] = wanted[next];
    column = next + 1;
  }
}

bool TerminalWriter::clearing_pays(const Picture& wanted, int rows) const {
  if (caps_.clear_screen.empty() || !wanted[0].is_blank() || !erase_gives(wanted[0].rendition.background)) return false;
  int differing = 0;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < kVideoColumns; ++column) {
      const Look& look = wanted[static_cast<std::size_t>(row * kVideoColumns + column)];
      if (!(look == wanted[0])) return false;
      if (!(sent_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] == look)) ++differing;
    }
  }
  return differing > kVideoColumns;
}

void TerminalWriter::clear_screen(State& st, Sink& sink, const Picture& wanted, int rows) {
  content_known_ = true;
  if (caps_.clear_screen.empty()) return;  // every cell stays unknown and is printed
  // Clear in the background most blanks want.
  std::map<std::int16_t, int> backgrounds;
  for (int i = 0; i < rows * kVideoColumns; ++i) {
    const Look& look = wanted[static_cast<std::size_t>(i)];
    if (look.is_blank() && erase_gives(look.rendition.background)) ++backgrounds[look.rendition.background];
  }
  std::int16_t background = kDefaultColour;
  int most = -1;
  for (const auto& [colour, count] : backgrounds) {
    if (count > most) background = colour, most = count;
  }
  const Look blank = blank_look(background);
  if (caps_.back_colour_erase) put_pen(st, sink, pen_for(st, blank));
  sink.put(caps_.clear_screen);
  st.position = CursorPosition{0, 0, true, false};
  for (Row& row : sent_) row.fill(blank);
}

void TerminalWriter::update(const Picture& wanted, const CursorRequest& cursor, std::string& out) {
  Sink sink(&out);
  State& st = state_;
  const int rows = std::min(rows_, kVideoRows);
  if (cursor.visibility == CursorVisibility::hidden && visibility_ != CursorVisibility::hidden) {
    sink.put(caps_.cursor_invisible);
    visibility_ = CursorVisibility::hidden;
  }
  if (!content_known_ || clearing_pays(wanted, rows)) clear_screen(st, sink, wanted, rows);
  for (int row = 0; row < rows; ++row) {
    paint_range(st, sink, row, sent_[static_cast<std::size_t>(row)], &wanted[static_cast<std::size_t>(row * kVideoColumns)],
                0, kVideoColumns, true);
  }
  // Between updates the terminal shows its normal set: whatever else writes
  // to it (a message, a program after this one) stays readable.
  if (st.line_drawing == true) {
    sink.put(caps_.exit_line_drawing);
    st.line_drawing = false;
  }
  if (cursor.visibility == CursorVisibility::hidden) return;
  if (cursor.row >= 0 && cursor.row < rows && cursor.column >= 0 && cursor.column < kVideoColumns) {
    put_move(st, sink, cursor.row, cursor.column);
  }
  if (visibility_ != cursor.visibility) {
    // The very visible cursor is a change of a shown one: from hidden, show it first.
    const bool very = cursor.visibility == CursorVisibility::very_visible && !caps_.cursor_visible.empty();
    if (!very || visibility_ != CursorVisibility::normal) sink.put(caps_.cursor_normal);
    if (very) sink.put(caps_.cursor_visible);
    visibility_ = cursor.visibility;
  }
}

}  // namespace platform

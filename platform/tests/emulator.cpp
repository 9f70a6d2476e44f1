/*
 * Keeps a grid of cells, a cursor and a pen, and changes them as the bytes given to play() say, so
 * that a test can compare the resulting screen with the one it expects. play() splits the bytes
 * into controls, escape sequences and UTF-8 glyphs; glyphs go to print() and CSI sequences to
 * csi(), which hands colours to sgr() and clearing to erase(). The pen set by sgr() colours later
 * glyphs and, with back colour erase, cleared cells. This state lasts from one play() to the next,
 * but an escape sequence must be whole within one call.
 */
#include "emulator.h"

#include <algorithm>
#include <map>

#include "platform/video/cp437.h"

namespace platform::testing {

std::uint8_t cp437_of(char32_t glyph) {
  static const std::map<char32_t, std::uint8_t> codes = [] {
    std::map<char32_t, std::uint8_t> m;
    // Counting down lets the lowest code win where several codes share a glyph, because later
    // assignments overwrite earlier ones. The space is then set to 0x20 whatever the loop left
    // there.
    for (int code = 255; code >= 0; --code) m[cp437_glyph(static_cast<std::uint8_t>(code)).unicode] = static_cast<std::uint8_t>(code);
    m[U' '] = 0x20;
    return m;
  }();
  const auto it = codes.find(glyph);
  return it == codes.end() ? std::uint8_t{'?'} : it->second;
}

Emulator::Emulator(int rows, int columns, bool back_colour_erase)
    : rows_(rows), columns_(columns), bce_(back_colour_erase), cells_(static_cast<std::size_t>(rows * columns)) {}

Look Emulator::look(int row, int column) const {
  const Cell& cell = cells_[static_cast<std::size_t>(row * columns_ + column)];
  const Look look{cp437_of(cell.glyph), cell.rendition};
  // A space without underline or reverse shows nothing but its background, so its foreground, bold
  // and blink are dropped; otherwise two cells that look the same would compare as different.
  if (cell.glyph == U' ' && !(cell.rendition.flags & (kUnderline | kReverse))) return blank_look(cell.rendition.background);
  return look;
}

// Clears the columns from `from` up to but not including `to`. Cleared cells keep none of the
// pen's flags or foreground, and take its background only with back colour erase.
void Emulator::erase(int row, int from, int to) {
  Cell blank;
  blank.rendition.background = bce_ ? pen_.background : kDefaultColour;
  for (int c = from; c < to; ++c) cells_[static_cast<std::size_t>(row * columns_ + c)] = blank;
}

void Emulator::print(char32_t c) {
  // The wrap is put off until the next glyph: in 80 columns the 80th glyph leaves the cursor in
  // column 79, and the 81st goes to column 0 of the next row. On the last row the cursor stays in
  // that row, as nothing scrolls here.
  if (waiting_) {
    waiting_ = false;
    column_ = 0;
    if (row_ + 1 < rows_) ++row_;
  }
  cells_[static_cast<std::size_t>(row_ * columns_ + column_)] = Cell{c, pen_};
  if (column_ + 1 < columns_) {
    ++column_;
  } else {
    waiting_ = true;
  }
}

void Emulator::sgr(const std::vector<int>& codes) {
  // Codes work from left to right on the same pen, so 0;1;31 clears it, then sets bold and
  // foreground 1. Codes not listed are passed over without a problem.
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const int c = codes[i];
    if (c == 0) pen_ = Rendition{};
    else if (c == 1) pen_.flags |= kBold;
    else if (c == 4) pen_.flags |= kUnderline;
    else if (c == 5) pen_.flags |= kBlink;
    else if (c == 7) pen_.flags |= kReverse;
    else if (c == 22) pen_.flags &= static_cast<std::uint8_t>(~kBold);
    else if (c == 24) pen_.flags &= static_cast<std::uint8_t>(~kUnderline);
    else if (c == 25) pen_.flags &= static_cast<std::uint8_t>(~kBlink);
    else if (c == 27) pen_.flags &= static_cast<std::uint8_t>(~kReverse);
    else if (c >= 30 && c <= 37) pen_.foreground = static_cast<std::int16_t>(c - 30);
    else if (c == 39) pen_.foreground = kDefaultColour;
    else if (c >= 40 && c <= 47) pen_.background = static_cast<std::int16_t>(c - 40);
    else if (c == 49) pen_.background = kDefaultColour;
    else if (c >= 90 && c <= 97) pen_.foreground = static_cast<std::int16_t>(c - 90 + 8);
  }
}

void Emulator::csi(std::string_view parameters, char final_byte, std::vector<std::string>& problems) {
  if (!parameters.empty() && (parameters[0] == '?' || parameters[0] == '>')) return;  // private modes
  if (final_byte == 'h' || final_byte == 'l') return;                                 // modes
  // Starting with one zero makes a missing number read as 0: no parameters give {0}, and "5;10"
  // gives {5, 10}. An SGR without numbers is thus a reset.
  std::vector<int> numbers{0};
  for (char c : parameters) {
    if (c == ';') numbers.push_back(0);
    else numbers.back() = numbers.back() * 10 + (c - '0');
  }
  // Counts and positions treat 0 or a missing number as 1. SGR and J read the raw numbers instead,
  // because 0 has a meaning of its own there.
  const int n = std::max(numbers[0], 1);
  const bool was_waiting = waiting_;
  auto relative_horizontal = [&] {
    if (was_waiting) problems.push_back("relative horizontal move while waiting to wrap");
  };
  switch (final_byte) {
    case 'm': sgr(numbers); return;
    // Positions count from 1 on the wire and from 0 here, and are held to the screen: "5;10" goes
    // to row 4, column 9.
    case 'H': row_ = std::min(n, rows_) - 1; column_ = std::min(std::max(numbers.size() > 1 ? numbers[1] : 1, 1), columns_) - 1; break;
    case 'G': column_ = std::min(n, columns_) - 1; break;
    case 'd': row_ = std::min(n, rows_) - 1; break;
    case 'A': row_ = std::max(row_ - n, 0); break;
    case 'B': row_ = std::min(row_ + n, rows_ - 1); break;
    case 'C': relative_horizontal(); column_ = std::min(column_ + n, columns_ - 1); break;
    case 'D': relative_horizontal(); column_ = std::max(column_ - n, 0); break;
    case 'K': erase(row_, column_, columns_); break;
    case 'X': erase(row_, column_, std::min(column_ + n, columns_)); break;
    case 'J':
      if (numbers[0] == 2) {
        for (int r = 0; r < rows_; ++r) erase(r, 0, columns_);
      } else {
        erase(row_, column_, columns_);
        for (int r = row_ + 1; r < rows_; ++r) erase(r, 0, columns_);
      }
      break;
    default: problems.push_back(std::string("CSI ") + std::string(parameters) + final_byte); return;
  }
  // Moves and erases end the wait to wrap. SGR has returned before this line, so a colour change
  // after the last column keeps it.
  waiting_ = false;
}

std::vector<std::string> Emulator::play(std::string_view bytes) {
  std::vector<std::string> problems;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte == 0x1B) {
      if (i + 1 < bytes.size() && bytes[i + 1] == '[') {
        std::size_t end = i + 2;
        while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
        // Without a final byte the length of the sequence is unknown, so playing stops here.
        if (end >= bytes.size()) {
          problems.push_back("unfinished CSI");
          return problems;
        }
        csi(bytes.substr(i + 2, end - i - 2), bytes[end], problems);
        // csi() passes over private modes, so the cursor's visibility is read from the whole
        // sequence here.
        if (bytes.substr(i, end - i + 1) == "\x1b[?25l") visible_ = false;
        if (bytes.substr(i, end - i + 1) == "\x1b[?25h" || bytes.substr(i, end - i + 1) == "\x1b[?12;25h") visible_ = true;
        i = end + 1;
      } else if (i + 1 < bytes.size() && bytes[i + 1] == 'M') {
        row_ = std::max(row_ - 1, 0);
        waiting_ = false;
        i += 2;
      } else if (i + 2 < bytes.size() && bytes[i + 1] == '(') {
        // Choosing a character set takes three bytes, and the third must be skipped too or it
        // would be printed.
        i += 3;
      } else {
        problems.push_back("ESC " + std::string(bytes.substr(i + 1, 1)));
        i += 2;
      }
      continue;
    }
    if (byte == '\r') {
      column_ = 0;
      waiting_ = false;
    } else if (byte == '\n') {
      row_ = std::min(row_ + 1, rows_ - 1);
      waiting_ = false;
    } else if (byte == '\b') {
      if (waiting_) problems.push_back("backspace while waiting to wrap");
      column_ = std::max(column_ - 1, 0);
    } else if (byte == '\t') {
      if (waiting_) problems.push_back("tab while waiting to wrap");
      // Stops stand at every eighth column: from column 3 the cursor goes to 8, and near the right
      // edge it halts in the last column.
      column_ = std::min((column_ / 8 + 1) * 8, columns_ - 1);
    } else if (byte < 0x20) {
      problems.push_back("control " + std::to_string(byte));
    } else {
      char32_t c = byte;
      int more = 0;
      if (byte >= 0xF0) c = byte & 0x07, more = 3;
      else if (byte >= 0xE0) c = byte & 0x0F, more = 2;
      else if (byte >= 0xC0) c = byte & 0x1F, more = 1;
      // Each following byte adds six bits: C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9. The index
      // ends on the glyph's last byte, and the step at the end of the loop passes it.
      for (int k = 0; k < more && i + 1 < bytes.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(bytes[++i]) & 0x3F);
      print(c);
    }
    ++i;
  }
  return problems;
}

}  // namespace platform::testing

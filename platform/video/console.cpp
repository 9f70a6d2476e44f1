/*
 * Puts text into the cells of video memory and keeps the cursor in step with it. console_write()
 * makes a Pen, which reads the cursor of the active page, moves its own copy through the text and
 * sets the real cursor only when it is destroyed. console_print() turns line ends into CR LF first
 * and then takes the same path.
 */
#include "platform/video/console.h"

#include <string>

#include "platform/video/display.h"
#include "platform/video/video.h"

namespace platform {
namespace {

constexpr char kBell = '\a';
constexpr char kBackspace = '\b';
constexpr char kTab = '\t';
constexpr int kTabStop = 8;
constexpr std::uint8_t kScrolledInAttribute = 0x07;

// Moves every row up by one and blanks the last.
void scroll_up() {
  for (int row = 1; row < kVideoRows; ++row) {
    // Going from the top down reads each row before it is overwritten: row 1 goes to row 0, then
    // row 2 to row 1.
    for (int column = 0; column < kVideoColumns; ++column) write_cell(row - 1, column, read_cell(row, column));
  }
  bios_clear_rectangle(kVideoRows - 1, 0, kVideoRows - 1, kVideoColumns - 1, kScrolledInAttribute);
}

// The cursor of the active page while text is written.
class Pen {
 public:
  explicit Pen(std::optional<std::uint8_t> attribute) : attribute_(attribute) {
    const CursorReport cursor = bios_read_cursor(page_);
    row_ = cursor.row;
    column_ = cursor.column;
  }
  ~Pen() { bios_set_cursor_position(page_, row_, column_); }
  Pen(const Pen&) = delete;
  Pen& operator=(const Pen&) = delete;

  void put(char c) {
    const std::uint8_t attribute = attribute_ ? *attribute_ : read_cell(row_, column_).attribute;
    write_cell(row_, column_, Cell{static_cast<std::uint8_t>(c), attribute});
    // The wrap comes with the character in column 79, not with the one after it, so filling the
    // last cell of the bottom row scrolls at once.
    if (++column_ == kVideoColumns) {
      column_ = 0;
      next_row();
    }
  }
  void tab() {
    // A tab writes at least one blank: three from column 5, up to 8, but eight from column 8, up
    // to 16. From column 77 the third blank wraps to column 0, which ends the loop too.
    do {
      put(' ');
    } while (column_ % kTabStop != 0);
  }
  void back() {
    if (column_ > 0) --column_;
  }
  void carriage_return() { column_ = 0; }
  void next_row() {
    if (row_ + 1 < kVideoRows) {
      ++row_;
    } else {
      scroll_up();
    }
  }

 private:
  std::optional<std::uint8_t> attribute_;
  // Set before the constructor's body runs, which needs it to read the cursor.
  int page_ = bios_get_mode().page;
  int row_ = 0;
  int column_ = 0;
};

}  // namespace

void console_write(std::string_view text, std::optional<std::uint8_t> attribute) {
  {
    Pen pen(attribute);
    for (const char c : text) {
      switch (c) {
        case kBell:
          bell();
          break;
        case '\r':
          pen.carriage_return();
          break;
        case '\n':
          pen.next_row();
          break;
        case kBackspace:
          pen.back();
          break;
        case kTab:
          pen.tab();
          break;
        default:
          pen.put(c);
      }
    }
  }
}

void console_print(std::string_view text, std::optional<std::uint8_t> attribute) {
  std::string lines;
  lines.reserve(text.size());
  for (const char c : text) {
    if (c == '\n') lines += '\r';
    lines += c;
  }
  console_write(lines, attribute);
}

void console_clear() {
  bios_clear_rectangle(0, 0, kVideoRows - 1, kVideoColumns - 1, kConsoleNormal);
  console_move_to(0, 0);
}

void console_move_to(int row, int column) { bios_set_cursor_position(bios_get_mode().page, row, column); }

ConsolePosition console_cursor() {
  const CursorReport cursor = bios_read_cursor(bios_get_mode().page);
  return {cursor.row, cursor.column};
}

}  // namespace platform

#include "platform/keys/console_input.h"

#include "platform/video/console.h"
#include "platform/video/display.h"
#include "platform/video/video.h"

namespace platform {
namespace {

constexpr std::uint8_t kEnter = '\r';
constexpr std::uint8_t kLineFeed = '\n';  // Ctrl+Enter
constexpr std::uint8_t kBackspace = '\b';
constexpr std::uint8_t kDelete = 127;

bool typed_character(Key key) { return key.character >= ' ' && key.character != kDelete; }

// Takes back the echo of the last character: one cell back, over the row
// start to the end of the row above when the echo had wrapped.
void erase_last_echo() {
  const ConsolePosition cursor = console_cursor();
  int row = cursor.row;
  int column = cursor.column - 1;
  if (column < 0 && row > 0) {
    --row;
    column = kVideoColumns - 1;
  }
  if (column < 0) return;
  console_move_to(row, column);
  console_write(" ");
  console_move_to(row, column);
  present();
}

}  // namespace

std::optional<std::string> console_read_line(KeySource& keys, std::size_t capacity) {
  std::string line;
  for (;;) {
    present();
    const std::optional<Key> key = keys.wait_key();
    if (!key) return std::nullopt;
    if (key->character == kEnter || key->character == kLineFeed) {
      console_write("\r\n");
      return line;
    }
    if (key->character == kBackspace) {
      if (!line.empty()) {
        line.pop_back();
        erase_last_echo();
      }
    } else if (typed_character(*key)) {
      if (line.size() < capacity) {
        line += static_cast<char>(key->character);
        console_write(std::string_view(&line.back(), 1));
      } else {
        bell();
      }
    }
  }
}

}  // namespace platform

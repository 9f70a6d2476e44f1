/*
 * Cuts the text in H_BUFFER into lines and paints a line into a window row. GETLINE keeps no
 * position of its own: a caller passes each returned position back in to walk the text, then gives
 * the copied line to show_line. Tabs stay in the copied line and are expanded only when painted.
 */
#include "help/viewer/help_text_layout.h"

#include "help/store/help_format.h"
#include "help/store/help_store.h"
#include "screen/core/drawing.h"
#include "screen/core/window_stack.h"

namespace help {
namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
using format::kFormFeed;
constexpr char kTab = '\t';
constexpr std::int16_t kBlank = ' ';
constexpr std::int16_t kBufferEnd = static_cast<std::int16_t>(sizeof H_BUFFER);

}  // namespace

void show_line(std::int16_t row, std::int16_t col, std::int16_t attr, std::int16_t count, const char* text,
               std::int16_t tab) {
  const std::int16_t stop = tab < 1 ? std::int16_t{1} : tab;
  std::int16_t cell = 0;
  for (const char* at = text; *at != '\0' && cell < count; ++at) {
    if (*at == kTab) {
      // With tab stops every 4 cells, a tab at cell 5 gives (5 / 4 + 1) * 4 = 8, so cells 5 to 7
      // become blank.
      const std::int16_t next_stop = static_cast<std::int16_t>((cell / stop + 1) * stop);
      while (cell < next_stop && cell < count) POKE_W(row, static_cast<std::int16_t>(col + cell++), attr, kBlank);
      continue;
    }
    // The cast keeps bytes above 127 from turning negative where char is signed.
    POKE_W(row, static_cast<std::int16_t>(col + cell++), attr, static_cast<unsigned char>(*at));
  }
  if (cell < count) REPHORIZ_W(row, static_cast<std::int16_t>(col + cell), attr, static_cast<std::int16_t>(count - cell), kBlank);
}

std::int16_t count_lines(const char* text, std::int16_t size) {
  std::int16_t lines = 0;
  for (std::int16_t i = 0; i < size; ++i) {
    // Counting the form feed includes a last line that has no CR: "a", CR, "b", form feed gives 2.
    if (text[i] == kCarriageReturn || text[i] == kFormFeed) ++lines;
  }
  return lines;
}

}  // namespace help

std::int16_t GETLINE(std::int16_t from, char* line, std::int16_t size) {
  using namespace help;
  std::int16_t at = from < 0 ? std::int16_t{0} : from;
  std::int16_t copied = 0;
  while (at < kBufferEnd && copied < size - 1 && H_BUFFER[at] != kCarriageReturn && H_BUFFER[at] != kFormFeed) {
    line[copied++] = H_BUFFER[at++];
  }
  if (size > 0) line[copied] = '\0';
  // Only a CR is stepped over. At a form feed the position stays put, so further calls keep giving
  // empty lines.
  if (at < kBufferEnd && H_BUFFER[at] == kCarriageReturn) {
    ++at;
    if (at < kBufferEnd && H_BUFFER[at] == kLineFeed) ++at;
  }
  return at;
}

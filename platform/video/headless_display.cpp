/*
 * Reads cell memory back as text and restarts the counts.
 */
#include "platform/video/headless_display.h"

namespace platform {

std::string HeadlessDisplay::row_text(int row) const {
  std::string text;
  for (int column = 0; column < kVideoColumns; ++column) {
    text.push_back(static_cast<char>(read_cell(row, column).character));
  }
  return text;
}

void HeadlessDisplay::reset_counts() {
  // The running counter is left alone; cell_writes() subtracts this base from it.
  writes_base_ = video_state().cell_writes;
  presents_ = releases_ = reclaims_ = forgets_ = bells_ = 0;
}

}  // namespace platform

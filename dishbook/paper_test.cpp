// The paper alignment test: one page whose first and last lines show where
// the report's width and length fall on the paper.
#include <string>

#include "dishbook/report_output.h"

namespace {

constexpr std::int16_t kPaperTestHelp = 2;

// `text` centred in dashes to `width` characters (the odd dash on the right).
std::string dashed(const std::string& text, std::int16_t width) {
  const std::size_t room = width > static_cast<std::int16_t>(text.size()) ? width - text.size() : 0;
  return std::string(room / 2, '-') + text + std::string(room - room / 2, '-');
}

}  // namespace

void PAPER_TEST(std::int16_t lines, std::int16_t width) {
  while (ASK_YN(kPaperTestHelp, "Report Width is %d characters. Do you want a test run ? ", width) != 0) {
    if (OPEN_REPORT() == 0) return;
    dishbook::print_text(dashed("  LINE 1 of REPORT  ", width));
    RPT_NEWLINE(static_cast<std::int16_t>(lines - 1));
    dishbook::print_text(dashed("  LINE " + std::to_string(lines) + " of REPORT  ", width));
    CLOSE_REPORT();
  }
}

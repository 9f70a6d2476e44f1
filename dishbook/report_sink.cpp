// The character sink and the printing operations over it, and the one
// report output record they share.
#include <cstdarg>
#include <cstdio>

#include "dishbook/report_output.h"
#include "dishbook/report_output_state.h"
#include "screen/key_codes.h"

namespace dishbook {
namespace {

constexpr char kFormFeed = '\f';
constexpr std::size_t kFormattedLimit = 511;  // characters of one RPT_PRINTF

ReportOutput the_output;

}  // namespace

ReportOutput& report_output() { return the_output; }

bool output_stopped() { return the_output.stop_key == screen::key_code::esc; }

void forget_report_output() { the_output = ReportOutput{}; }

}  // namespace dishbook

using dishbook::report_output;

void RPT_PUTC(char ch) {
  if (dishbook::output_stopped()) return;
  dishbook::ReportOutput& out = report_output();
  const bool on_screen = out.destination == dishbook::kScreen;
  const std::size_t limit = on_screen ? dishbook::kScreenLineLimit : dishbook::kLineLimit;
  const bool line_end = ch == '\n';
  const bool page_end = on_screen && ch == dishbook::kFormFeed;
  if (!line_end && !page_end && out.length < limit) {
    out.line[out.length++] = ch;
    ++out.column;
  }
  if (!line_end && !page_end && out.length < limit) return;
  if (on_screen) {
    dishbook::show_screen_line(out, page_end);
  } else if (out.stream) {
    out.stream->write_line(std::string_view(out.line.data(), out.length));
  }
  if (line_end) out.column = 1;
  out.length = 0;
}

void RPT_PRINTF(const char* format, ...) {
  if (dishbook::output_stopped()) return;
  char text[dishbook::kFormattedLimit + 1];
  std::va_list arguments;
  va_start(arguments, format);
  const int length = std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  if (length <= 0) return;
  const std::size_t count = std::min(static_cast<std::size_t>(length), dishbook::kFormattedLimit);
  for (std::size_t i = 0; i < count; ++i) RPT_PUTC(text[i]);
}

void RPT_FIELD(const char* text, std::int16_t width) {
  if (text == nullptr || width <= 0) return;
  RPT_PRINTF("%.*s", static_cast<int>(width), text);
}

void RPT_TAB(std::int16_t column) {
  // A pause answered with Esc on the way stops the blanks too.
  while (!dishbook::output_stopped() && report_output().column < column) RPT_PUTC(' ');
}

void RPT_NEWLINE(std::int16_t count) {
  for (std::int16_t i = 0; i < count && !dishbook::output_stopped(); ++i) RPT_PUTC('\n');
}

// The character sink and the printing operations over it, and the one
// report output record they share. Text passes through in runs: the
// characters up to the next one that ends a line are copied into the line
// at once, with the same effect as passing each to RPT_PUTC.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "dishbook/report_output.h"
#include "dishbook/report_output_state.h"
#include "screen/core/key_codes.h"

namespace dishbook {
namespace {

constexpr char kFormFeed = '\f';
constexpr std::size_t kFormattedLimit = 511;  // characters of one RPT_PRINTF

ReportOutput the_output;

bool on_screen() { return the_output.destination == kScreen; }
std::size_t line_limit() { return on_screen() ? kScreenLineLimit : kLineLimit; }

// A character that ends the line it comes to: '\n', and a form feed on the
// screen.
bool ends_line(char ch) { return ch == '\n' || (ch == kFormFeed && on_screen()); }

// Hands over the line collected: drawn on the screen or written to the
// stream. `ended_by` is the character that ended it, or 0 for a full line.
void complete_line(char ended_by) {
  ReportOutput& out = the_output;
  if (on_screen()) {
    show_screen_line(out, ended_by == kFormFeed);
  } else if (out.stream) {
    out.stream->write_line(std::string_view(out.line.data(), out.length));
  }
  if (ended_by == '\n') out.column = 1;
  out.length = 0;
}

}  // namespace

ReportOutput& report_output() { return the_output; }

bool output_stopped() { return the_output.stop_key == screen::key_code::esc; }

void forget_report_output() { the_output = ReportOutput{}; }

void print_text(std::string_view text) {
  ReportOutput& out = the_output;
  const bool screen = on_screen();
  const std::size_t limit = line_limit();
  while (!text.empty() && !output_stopped()) {
    // The characters before the next one that ends a line go into the
    // line at once, as many as it has room for.
    const std::size_t room = std::min(text.size(), limit - out.length);
    std::size_t run = text.substr(0, room).find('\n');
    if (screen) run = std::min(run, text.substr(0, room).find(kFormFeed));
    if (run == 0) {
      RPT_PUTC(text.front());
      text.remove_prefix(1);
      continue;
    }
    const std::size_t taken = std::min(run, room);
    std::memcpy(out.line.data() + out.length, text.data(), taken);
    out.length += taken;
    out.column = static_cast<std::int16_t>(out.column + static_cast<std::int16_t>(taken));
    text.remove_prefix(taken);
    if (out.length == limit) complete_line(0);
  }
}

}  // namespace dishbook

void RPT_PUTC(char ch) {
  if (dishbook::output_stopped()) return;
  dishbook::ReportOutput& out = dishbook::report_output();
  const bool line_end = dishbook::ends_line(ch);
  if (!line_end) {
    out.line[out.length++] = ch;
    ++out.column;
    if (out.length < dishbook::line_limit()) return;
  }
  dishbook::complete_line(line_end ? ch : '\0');
}

void RPT_PRINTF(const char* format, ...) {
  if (dishbook::output_stopped()) return;
  char text[dishbook::kFormattedLimit + 1];
  std::va_list arguments;
  va_start(arguments, format);
  const int length = std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  if (length <= 0) return;
  dishbook::print_text(std::string_view(text, std::min(static_cast<std::size_t>(length), dishbook::kFormattedLimit)));
}

void RPT_FIELD(const char* text, std::int16_t width) {
  if (text == nullptr || width <= 0) return;
  dishbook::print_text(std::string_view(text, strnlen(text, static_cast<std::size_t>(width))));
}

void RPT_TAB(std::int16_t column) {
  dishbook::ReportOutput& out = dishbook::report_output();
  // Blanks go into the line as many at a time as it has room for; a pause
  // answered with Esc on the way stops them too.
  while (!dishbook::output_stopped() && out.column < column) {
    const std::size_t taken =
        std::min(static_cast<std::size_t>(column - out.column), dishbook::line_limit() - out.length);
    std::memset(out.line.data() + out.length, ' ', taken);
    out.length += taken;
    out.column = static_cast<std::int16_t>(out.column + static_cast<std::int16_t>(taken));
    if (out.length == dishbook::line_limit()) dishbook::complete_line(0);
  }
}

void RPT_NEWLINE(std::int16_t count) {
  for (std::int16_t i = 0; i < count && !dishbook::output_stopped(); ++i) RPT_PUTC('\n');
}

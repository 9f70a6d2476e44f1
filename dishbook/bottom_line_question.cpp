// A yes/no question on the bottom screen line, over the key legend.
#include <cstdarg>
#include <cstdio>

#include "dishbook/report_output.h"
#include "screen/core/drawing.h"
#include "screen/widgets/yes_no_prompt.h"
#include "screen/core/window_stack.h"

namespace {

constexpr std::int16_t kQuestionColumn = 3;
constexpr std::int16_t kLineWidth = 80;

}  // namespace

std::int16_t ASK_YN(std::int16_t help, const char* format, ...) {
  // A longer question is cut to 511 characters and the terminator.
  char question[512];
  std::va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(question, sizeof question, format, arguments);
  va_end(arguments);

  CREATE_W(24, 1, 1, kLineWidth);
  REPHORIZ_W(1, 1, 2, kLineWidth, ' ');
  // The text may fill columns 3 to 80, which is 78 places. The count returned puts the answer
  // right behind it: 20 characters shown place it at column 23.
  const std::int16_t shown = FDISP_W(1, kQuestionColumn, 2, kLineWidth - kQuestionColumn + 1, question);
  const std::int16_t answer = YN_W(1, static_cast<std::int16_t>(kQuestionColumn + shown), 2, help, 1);
  DELETE_W();
  return answer;
}

/*
 * Asks a yes/no question in a one-line window laid over the screen and turns the key and the
 * answer into an Answer.
 */
#include "recipes/editor/bottom_question.h"

#include "screen/core/drawing.h"
#include "screen/widgets/field_entry.h"
#include "screen/core/key_codes.h"
#include "screen/core/window_stack.h"
#include "screen/widgets/yes_no_prompt.h"

namespace recipes {
namespace {

constexpr std::int16_t kScreenRow = 24;  // 1-based: the 24th line, where messages go
constexpr std::int16_t kQuestionColumn = 3;
constexpr std::int16_t kQuestionAttr = 6;
constexpr std::int16_t kAnswerAttr = 2;

}  // namespace

Answer ask_on_bottom_line(const char* question, bool preset, std::int16_t help) {
  CREATE_W(kScreenRow, 1, 1, 80);
  SET_W(kQuestionAttr, ' ');
  const std::int16_t shown = FDISP_W(1, kQuestionColumn, kQuestionAttr, 60, question);
  // With `shown` at 20 the answer starts in column 3 + 20 + 2 = 25.
  const std::int16_t yes = YN_W(1, static_cast<std::int16_t>(kQuestionColumn + shown + 2), kAnswerAttr, help,
                                preset ? 1 : 0, screen::key_code::esc, 0);
  // ICHAR is shared key state, so it is read right after the prompt; Esc outranks whatever yes or
  // no YN_W returned.
  const bool escaped = ICHAR == screen::key_code::esc;
  DELETE_W();
  if (escaped) return Answer::kEscape;
  return yes != 0 ? Answer::kYes : Answer::kNo;
}

}  // namespace recipes

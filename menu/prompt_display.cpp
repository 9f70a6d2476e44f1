/*
 * Paints menu prompts into the current window: DO_SCREEN walks a table and passes each record to
 * DISP_PROMPT.
 */
#include "menu/prompt_display.h"

#include "screen/core/drawing.h"
#include "screen/core/screen_state.h"
#include "screen/core/window_stack.h"

namespace {

constexpr std::int16_t kTriggerAttribute = screen::attribute::kBright;
constexpr std::int16_t kHighlightAttribute = screen::attribute::kHighlight;

}  // namespace

void DISP_PROMPT(const PROMPT& prompt, std::int16_t normal) {
  if (normal == 0) {
    DISP_W(prompt.row, prompt.col, kHighlightAttribute, "%s", prompt.text);
    return;
  }
  DISP_W(prompt.row, prompt.col, prompt.attr, "%s", prompt.text);
  const std::size_t trigger = menu::trigger_position(prompt.text);
  // Overwrites one cell of the text just shown, so it has to follow DISP_W. In "reporTs" at column
  // 25 the T has offset 5, hence column 30.
  POKE_W(prompt.row, static_cast<std::int16_t>(prompt.col + trigger), kTriggerAttribute,
         static_cast<unsigned char>(prompt.text[trigger]));
}

void DO_SCREEN(const PROMPT* prompts, std::int16_t screen) {
  for (const PROMPT* prompt = prompts; prompt->screen == screen; ++prompt) DISP_PROMPT(*prompt, 1);
}

/*
 * Turns keys into a prompt index, which the menu loop passes back in as `current` on the next
 * call. Letters and digits are resolved by MATCH_CH, and each move is shown through DISP_PROMPT.
 * The caller's step_flag carries the mode from call to call: Enter clears it and nothing here sets
 * it again.
 */
#include "menu/prompt_selection.h"

#include "menu/prompt_display.h"
#include "screen/widgets/help_request.h"
#include "screen/core/key_codes.h"
#include "screen/widgets/key_legend.h"
#include "screen/core/keyboard.h"

namespace {

namespace key_code = screen::key_code;

constexpr std::int16_t kNoPrompt = -1;
constexpr std::int16_t kMenuHelp = 1;
constexpr std::int16_t kBlank = ' ';

bool is_ascii_letter_or_digit(std::int16_t key) {
  return (key >= 'a' && key <= 'z') || (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
}
char upper_case(std::int16_t key) { return static_cast<char>(key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key); }
char lower_case(std::int16_t key) { return static_cast<char>(key >= 'A' && key <= 'Z' ? key - 'A' + 'a' : key); }

}  // namespace

std::int16_t GET_PSELECTION(std::int16_t current, const PROMPT* prompts, std::int16_t count,
                            std::int16_t& step_flag, std::int16_t first_pass) {
  const std::int16_t last = static_cast<std::int16_t>(count - 1);
  KEYS_W(kSelectionLegend);
  for (;;) {
    // The neighbours in normal form, the current prompt highlighted.
    DISP_PROMPT(prompts[current == 0 ? last : current - 1], 1);
    DISP_PROMPT(prompts[current == last ? 0 : current + 1], 1);
    DISP_PROMPT(prompts[current], 0);
    if (step_flag != 0 && first_pass == 0) return current;

    const std::int16_t key = INCHAR();
    if (key == key_code::enter) {
      step_flag = 0;
      return current;
    }
    // Any key but Enter takes the highlight off first, so after Esc no prompt is left highlighted.
    DISP_PROMPT(prompts[current], 1);
    if (is_ascii_letter_or_digit(key)) {
      const std::int16_t matched = MATCH_CH(prompts, key);
      if (matched != kNoPrompt) return matched;
    } else if (key == key_code::tab || key == key_code::left || key == key_code::up) {
      --current;
    } else if (key == key_code::right || key == key_code::down || key == kBlank) {
      ++current;
    } else if (key == key_code::esc) {
      return kNoPrompt;
    } else if (key == key_code::f1) {
      HELP_MSG(kMenuHelp);
    }
    // With eight prompts, Down on 7 gives 8 and becomes 0; Up on 0 gives -1 and becomes 7.
    if (current > last) current = 0;
    if (current < 0) current = last;

    if (step_flag != 0) {
      DISP_PROMPT(prompts[current], 0);
      return current;
    }
  }
}

std::int16_t MATCH_CH(const PROMPT* prompts, std::int16_t key) {
  const char upper = upper_case(key);
  const char lower = lower_case(key);
  // The end record's null text stops both passes. This one runs over the whole table first, so r
  // finds the R of "Recipes" (0), and "reporTs" (3) answers to t.
  for (std::int16_t i = 0; prompts[i].text != nullptr; ++i) {
    for (const char* c = prompts[i].text; *c != '\0'; ++c) {
      if (menu::is_trigger_character(*c) && *c == upper) return i;
    }
  }
  for (std::int16_t i = 0; prompts[i].text != nullptr; ++i) {
    const char first = prompts[i].text[0];
    if (first == lower || first == upper) return i;
  }
  return kNoPrompt;
}

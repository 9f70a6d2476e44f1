// Choosing a prompt of the main menu with the arrow keys, a trigger key or
// Enter.
#pragma once

#include <cstdint>

#include "menu/prompt_table.h"

// The key legend of the selection.
inline constexpr const char* kSelectionLegend = "^F1^ Help  ^Arrows^ Select  ^Enter^ Invoke  ^Esc^ Exit> SELECT ";

// One selection call over the first `count` prompts; returns a prompt index,
// or -1 for Esc. It shows the key legend, the prompts on either side of
// `current` in normal form and `current` highlighted. While `step_flag` is
// non-zero it reads one key per call (none at all on the first pass, when
// `first_pass` is 0), and returns the index the key leads to. Enter sets
// `step_flag` to 0 and returns `current`; once it is 0, the call goes on
// reading keys until Enter, Esc or a trigger key. Arrows, Tab and blank move
// the highlight, wrapping around at either end; F1 shows help number 1.
std::int16_t GET_PSELECTION(std::int16_t current, const PROMPT* prompts, std::int16_t count,
                            std::int16_t& step_flag, std::int16_t first_pass);

// The prompt whose trigger the key is, or -1. First pass, prompts in order:
// any upper-case letter or digit of a text equal to the upper-case key.
// Second pass: the first character of a text equal to the lower-case, then
// the upper-case key.
std::int16_t MATCH_CH(const PROMPT* prompts, std::int16_t key);

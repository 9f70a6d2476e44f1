// Showing the prompts of a menu screen in the current window: in normal form
// (the prompt's attribute, its trigger bright) or highlighted.
#pragma once

#include <cstdint>

#include "menu/prompt_table.h"

// normal != 0: the text at (row, col) in the prompt's attribute, then its
// trigger character again in attribute index 5. normal == 0: the whole text
// in attribute index 2, the highlight.
void DISP_PROMPT(const PROMPT& prompt, std::int16_t normal);

// Shows in normal form each prompt from the first record on, for as long as
// the records belong to `screen`.
void DO_SCREEN(const PROMPT* prompts, std::int16_t screen);

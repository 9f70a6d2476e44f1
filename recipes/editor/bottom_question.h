// A yes/no question on the 24th screen line, over the key legend.
#pragma once

#include <cstdint>

namespace recipes {

enum class Answer { kYes, kNo, kEscape };

// Asks `question` (at most 60 characters) in attribute 6 with the answer
// `preset` (true: yes) and help number `help`; Esc gives kEscape. The line
// is as it was afterwards.
Answer ask_on_bottom_line(const char* question, bool preset, std::int16_t help);

}  // namespace recipes

// Running text broken into lines of a fixed width, as the directions of a
// recipe are both in MealMaster text and in the instruction lines.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace recipes {

// `text` wrapped into lines of at most `width` characters, breaking at
// blanks (a longer word is broken where the line is full).
std::vector<std::string> wrapped(const std::string& text, std::size_t width);

}  // namespace recipes

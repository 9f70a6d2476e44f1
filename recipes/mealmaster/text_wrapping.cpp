/*
 * Copies each view that each_wrapped_line hands out into a string that outlives the call.
 */
#include "recipes/mealmaster/text_wrapping.h"

namespace recipes {

std::vector<std::string> wrapped(const std::string& text, std::size_t width) {
  std::vector<std::string> lines;
  each_wrapped_line(text, width, [&](std::string_view line) { lines.emplace_back(line); });
  return lines;
}

}  // namespace recipes

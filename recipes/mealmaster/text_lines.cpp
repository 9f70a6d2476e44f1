#include "recipes/mealmaster/text_lines.h"

namespace recipes {
namespace {

constexpr char kEndOfText = 0x1A;

}  // namespace

void LineSplitter::add(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size() && !ended_) {
    if (after_cr_) {
      after_cr_ = false;
      if (bytes[i] == '\n') {  // the LF of a CR LF
        ++i;
        continue;
      }
    }
    std::size_t end = i;
    while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n' && bytes[end] != kEndOfText) ++end;
    pending_.append(bytes.data() + i, end - i);
    if (end == bytes.size()) return;
    if (bytes[end] == kEndOfText) {
      ended_ = true;
      return;
    }
    line_(pending_);
    pending_.clear();
    after_cr_ = bytes[end] == '\r';
    i = end + 1;
  }
}

void LineSplitter::finish() {
  if (!pending_.empty()) line_(pending_);
  pending_.clear();
}

}  // namespace recipes

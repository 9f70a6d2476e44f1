#include "recipes/mealmaster/text_lines.h"

namespace recipes {
namespace {

constexpr char kEndOfText = 0x1A;

}  // namespace

void LineSplitter::add(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size() && !ended_; ++i) {
    const char c = bytes[i];
    if (after_cr_) {
      after_cr_ = false;
      if (c == '\n') continue;  // the LF of a CR LF
    }
    if (c == kEndOfText) {
      ended_ = true;
    } else if (c == '\r' || c == '\n') {
      line_(pending_);
      pending_.clear();
      after_cr_ = c == '\r';
    } else {
      pending_.push_back(c);
    }
  }
}

void LineSplitter::finish() {
  if (!pending_.empty()) line_(pending_);
  pending_.clear();
}

}  // namespace recipes

/*
 * Replaces the delays written inside a terminfo capability with pad bytes. with_padding walks the
 * text once: delay_at recognises a delay and measures it, pad_bytes turns it into zero or more
 * bytes, and other text is copied through. No state outlives a call.
 */
#include "platform/video/terminfo_padding.h"

#include <cctype>
#include <optional>

namespace platform {
namespace {

struct Delay {
  double milliseconds = 0;
  bool mandatory = false;
  std::size_t length = 0;  // of the whole "$<...>"
};

// The delay that starts at `at` ("$<" digits, an optional decimal, '*' and
// '/' in any order, '>'), or nothing.
std::optional<Delay> delay_at(std::string_view text, std::size_t at) {
  if (text.substr(at, 2) != "$<") return std::nullopt;
  std::size_t i = at + 2;
  Delay delay;
  bool digits = false;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
    delay.milliseconds = delay.milliseconds * 10 + (text[i++] - '0');
    digits = true;
  }
  if (i < text.size() && text[i] == '.') {
    ++i;
    if (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
      // Only the first decimal counts: "$<1.25>" gives 1.2 ms.
      delay.milliseconds += (text[i++] - '0') / 10.0;
      digits = true;
    }
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;  // finer than 0.1 ms
  }
  // "$<>" and "$<*>" carry no number, so they stay in the output as text.
  if (!digits) return std::nullopt;
  while (i < text.size() && (text[i] == '*' || text[i] == '/')) delay.mandatory = delay.mandatory || text[i++] == '/';
  if (i >= text.size() || text[i] != '>') return std::nullopt;
  // Counted from '$' through '>', so "$<5>" is 4 long and the caller resumes just behind it.
  delay.length = i + 1 - at;
  return delay;
}

bool delays_needed(const PaddingRule& rule) {
  return !rule.flow_control && rule.padding_baud_rate > 0 && rule.line_speed >= rule.padding_baud_rate;
}

std::string pad_bytes(const Delay& delay, const PaddingRule& rule) {
  if (rule.no_pad_character || rule.line_speed <= 0) return {};
  if (!delay.mandatory && !delays_needed(rule)) return {};
  // The cast rounds down: 5 ms at 9600 bits per second is 5.33, so 5 bytes.
  const auto count = static_cast<std::size_t>(delay.milliseconds * rule.line_speed / 9000.0);
  return std::string(count, rule.pad_character);
}

}  // namespace

std::string with_padding(std::string_view capability, const PaddingRule& rule) {
  std::string out;
  out.reserve(capability.size());
  std::size_t at = 0;
  while (at < capability.size()) {
    if (const std::optional<Delay> delay = delay_at(capability, at)) {
      out += pad_bytes(*delay, rule);
      at += delay->length;
    } else {
      // After a failed parse only one character is copied, so a real delay starting further on is
      // still found.
      out += capability[at++];
    }
  }
  return out;
}

}  // namespace platform

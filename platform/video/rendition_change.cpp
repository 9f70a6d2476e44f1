/*
 * Builds two candidate strings for a change of rendition, a full one that starts from a reset and
 * one that sends only the differences, and returns the shorter. Which pair is built depends on
 * caps_.ansi_sgr: numeric SGR codes packed into one sequence, or the terminal's own strings joined
 * one after another. resets() repeats the choice made in bytes() without returning the string, so
 * the two must keep the same comparison.
 */
#include "platform/video/rendition_change.h"

#include <vector>

namespace platform {
namespace {

std::string foreground_code(int colour) {
  if (colour < 0) return "39";
  if (colour < 8) return "3" + std::to_string(colour);
  if (colour < 16) return "9" + std::to_string(colour - 8);
  return "38;5;" + std::to_string(colour);
}

std::string background_code(int colour) {
  if (colour < 0) return "49";
  if (colour < 8) return "4" + std::to_string(colour);
  if (colour < 16) return "10" + std::to_string(colour - 8);
  return "48;5;" + std::to_string(colour);
}

struct FlagCodes {
  RenditionFlag flag;
  const char* on;
  const char* off;
};
constexpr FlagCodes kFlagCodes[] = {
    {kBold, "1", "22"}, {kUnderline, "4", "24"}, {kBlink, "5", "25"}, {kReverse, "7", "27"}};

// The leading ";" leaves the first parameter empty, which a terminal reads as 0, the reset: codes
// 1 and 44 give ESC [ ; 1 ; 44 m, one byte shorter than with the 0 written.
std::string sgr(const std::vector<std::string>& codes, bool reset_first) {
  std::string s = "\x1b[";
  if (reset_first) s += ";";
  for (std::size_t i = 0; i < codes.size(); ++i) {
    if (i > 0) s += ";";
    s += codes[i];
  }
  return s + "m";
}

}  // namespace

std::string RenditionChange::plain_sgr_whole(const Rendition& to) const {
  std::vector<std::string> codes;
  for (const FlagCodes& f : kFlagCodes) {
    if (to.flags & f.flag) codes.emplace_back(f.on);
  }
  // Negative colours need no code here, because the reset has already set the defaults.
  if (to.foreground >= 0) codes.push_back(foreground_code(to.foreground));
  if (to.background >= 0) codes.push_back(background_code(to.background));
  return codes.empty() ? std::string("\x1b[m") : sgr(codes, true);
}

// The two must differ: with no codes this would give ESC [ m, a full reset. bytes() returns before
// that case.
std::string RenditionChange::plain_sgr_change(const Rendition& from, const Rendition& to) const {
  std::vector<std::string> codes;
  for (const FlagCodes& f : kFlagCodes) {
    const bool was = from.flags & f.flag, is = to.flags & f.flag;
    if (was != is) codes.emplace_back(is ? f.on : f.off);
  }
  if (from.foreground != to.foreground) codes.push_back(foreground_code(to.foreground));
  if (from.background != to.background) codes.push_back(background_code(to.background));
  return sgr(codes, false);
}

std::string RenditionChange::terminfo_whole(const Rendition& to) const {
  std::string s = caps_.reset_rendition;
  if (to.flags & kBold) s += caps_.bold;
  if (to.flags & kUnderline) s += caps_.underline;
  if (to.flags & kBlink) s += caps_.blink;
  if (to.flags & kReverse) s += caps_.reverse;
  if (to.foreground >= 0 && to.foreground < 16) s += caps_.foreground[static_cast<std::size_t>(to.foreground)];
  if (to.background >= 0 && to.background < 8) s += caps_.background[static_cast<std::size_t>(to.background)];
  return s;
}

// Only additions can be sent alone: terminfo has no string that ends one
// flag or goes back to a default colour.
std::optional<std::string> RenditionChange::terminfo_change(const Rendition& from, const Rendition& to) const {
  if ((from.flags & ~to.flags) != 0) return std::nullopt;
  if (from.foreground != to.foreground && to.foreground < 0) return std::nullopt;
  if (from.background != to.background && to.background < 0) return std::nullopt;
  std::string s;
  const std::uint8_t added = to.flags & ~from.flags;
  if (added & kBold) s += caps_.bold;
  if (added & kUnderline) s += caps_.underline;
  if (added & kBlink) s += caps_.blink;
  if (added & kReverse) s += caps_.reverse;
  // The returns above leave no negative colour here when the two differ, so the index is valid.
  if (from.foreground != to.foreground && to.foreground < 16) s += caps_.foreground[static_cast<std::size_t>(to.foreground)];
  if (from.background != to.background && to.background < 8) s += caps_.background[static_cast<std::size_t>(to.background)];
  return s;
}

std::string RenditionChange::bytes(const std::optional<Rendition>& from, const Rendition& to) const {
  if (from && *from == to) return {};
  if (caps_.ansi_sgr) {
    std::string whole = plain_sgr_whole(to);
    if (!from) return whole;
    std::string change = plain_sgr_change(*from, to);
    // From bold 7 on 4 to plain 7 on 4, ESC [ 22 m (5 bytes) beats ESC [ ; 37 ; 44 m (9). Back to
    // no flags and default colours, ESC [ m wins with 3. A tie sends the whole.
    return change.size() < whole.size() ? change : whole;
  }
  std::string whole = terminfo_whole(to);
  if (!from) return whole;
  std::optional<std::string> change = terminfo_change(*from, to);
  return change && change->size() < whole.size() ? *change : whole;
}

bool RenditionChange::resets(const std::optional<Rendition>& from, const Rendition& to) const {
  // With plain SGR the answer is no even when the whole form is sent: that form resets by an empty
  // parameter and not by the sgr0 string, which may also leave line drawing.
  if (caps_.ansi_sgr || (from && *from == to)) return false;
  if (!from) return true;
  std::optional<std::string> change = terminfo_change(*from, to);
  return !(change && change->size() < terminfo_whole(to).size());
}

}  // namespace platform

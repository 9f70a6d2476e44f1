/*
 * Puts one-line messages before the user and fits long paths into them. ERRMSG formats its text,
 * then either hands it to the sink, which stays set until replaced, or draws it in a temporary
 * window and waits. message_with_reason and path_in only build strings.
 */
#include "runtime/services/message_line.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <algorithm>

#include "platform/video/display.h"
#include "screen/core/drawing.h"
#include "screen/core/key_codes.h"
#include "screen/core/keyboard.h"
#include "screen/core/screen_state.h"
#include "screen/core/window_stack.h"

namespace {

constexpr std::int16_t kMessageAttribute = screen::attribute::kMessage;
constexpr std::int16_t kMessageScreenRow = 24;  // 1-based: the 24th line
constexpr std::int16_t kShownCharacters = 64;

runtime::MessageSink message_sink = nullptr;

}  // namespace

std::int16_t ERRMSG(const char* format, ...) {
  // A local buffer takes the formatted text first, so an argument that points into VDISPBUFF is
  // read before that buffer is overwritten.
  char message[sizeof VDISPBUFF];
  std::va_list arguments;
  va_start(arguments, format);
  if (std::vsnprintf(message, sizeof message, format, arguments) < 0) message[0] = '\0';
  va_end(arguments);
  if (message_sink != nullptr) {
    message_sink(message);
    return 1;
  }

  CREATE_W(kMessageScreenRow, 1, 1, 80);
  REPHORIZ_W(1, 1, kMessageAttribute, 80, ' ');
  std::memcpy(VDISPBUFF, message, sizeof message);
  // The text fills columns 2 to 65, and the 15-character prompt takes 66 to 80, the end of the
  // row.
  NDISP_W(1, 2, kMessageAttribute, kShownCharacters, VDISPBUFF);
  FDISP_W(1, 66, kMessageAttribute, 15, "CR to Continue ");
  DO_BELL();
  while (INCHAR() != screen::key_code::enter) {
  }
  std::fflush(stdout);
  DELETE_W();
  return 1;
}

void DO_BELL() {
  FLUSHSCR();
  platform::bell();
}

namespace runtime {

void use_message_sink(MessageSink sink) { message_sink = sink; }

std::string message_with_reason(std::string_view prefix, std::string_view reason) {
  const std::string whole = std::string(prefix) + std::string(reason);
  if (whole.size() <= static_cast<std::size_t>(kShownCharacters)) return whole;
  const std::size_t colon = reason.find(": ");
  const std::string_view head = reason.substr(0, colon);
  const std::string_view rest = colon == std::string_view::npos ? std::string_view() : reason.substr(colon);
  constexpr std::string_view kLeftOut = "...";
  const std::size_t around = prefix.size() + kLeftOut.size() + rest.size();
  // With no folder to drop, or no room left for one, the message line does the cutting. The second
  // test also keeps the unsigned subtraction below from wrapping.
  if (head.find('/') == std::string_view::npos || around >= static_cast<std::size_t>(kShownCharacters)) return whole;
  // With a prefix of 15 characters and a rest of 20, around is 15 + 3 + 20 = 38, which leaves the
  // last 26 characters of the head.
  std::string_view tail = head.substr(head.size() - std::min(head.size(), kShownCharacters - around));
  const std::size_t slash = tail.find('/');
  if (slash != std::string_view::npos) tail = tail.substr(slash);  // whole folder names only
  return std::string(prefix) + std::string(kLeftOut) + std::string(tail) + std::string(rest);
}

std::string path_in(std::string_view path, std::size_t width) {
  constexpr std::string_view kLeftOut = "...";
  if (path.size() <= width) return std::string(path);
  if (width <= kLeftOut.size()) return std::string(kLeftOut.substr(0, width));
  // For "/home/recipes/data.rec" (22 characters) and width 16 the tail is the last 13,
  // "ipes/data.rec", and starting at its slash gives ".../data.rec".
  std::string_view tail = path.substr(path.size() - (width - kLeftOut.size()));
  const std::size_t slash = tail.find('/');
  if (slash != std::string_view::npos && slash + 1 < tail.size()) tail = tail.substr(slash);  // whole folder names only
  return std::string(kLeftOut) + std::string(tail);
}

}  // namespace runtime

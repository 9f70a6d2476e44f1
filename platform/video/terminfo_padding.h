// Terminfo padding: a capability may carry delays as "$<5>" (milliseconds;
// "$<1.5*>" proportional to the lines affected, "$<5/>" mandatory). The
// text is never meant for the terminal: as tputs does, a delay becomes pad
// bytes where the terminal needs them, else nothing. Pure code.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// When and how a terminal is given its delays.
struct PaddingRule {
  bool flow_control = true;     // xon: the terminal stops the sender itself
  int padding_baud_rate = 0;    // pb: below this line speed no delay is needed (0: none is)
  int line_speed = 0;           // bits per second of the line (0: unknown, no delay bytes)
  bool no_pad_character = false;  // npc: the terminal has no pad byte (delays can only be waited)
  char pad_character = '\0';    // pad: the byte a delay is sent as
};

// `capability` with every delay replaced by its pad bytes: for a mandatory
// delay always, for another only without flow control at or above the
// padding baud rate (one affected line). A delay of d milliseconds is
// d * line_speed / 9000 pad bytes (nine bits per byte on the line); with no
// pad byte, or an unknown speed, none. Text after "$<" that is not a delay
// is kept as it is.
std::string with_padding(std::string_view capability, const PaddingRule& rule);

}  // namespace platform

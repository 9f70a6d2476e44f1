// How a PC attribute byte looks on a terminal, as a rendition: foreground,
// background and the bold, underline, blink and reverse flags. The mapping
// is a table per display kind:
//   colour (BIOS mode 3): PC colours as the terminal's ANSI colours (never
//     its default ones, so the picture is the PC's whatever the terminal's
//     theme), bright foregrounds as colours 8-15 where the terminal has 16,
//     as bold where it has 8; bit 7 blinks.
//   monochrome (mode 7): the adapter's palette as default colours with
//     bold (intensity), underline (foreground 1), reverse (background 7) and
//     blink; 00 shows nothing.
#pragma once

#include <array>
#include <cstdint>

#include "platform/video/terminal_caps.h"
#include "platform/video/video.h"

namespace platform {

enum RenditionFlag : std::uint8_t {
  kBold = 1,
  kUnderline = 2,
  kBlink = 4,
  kReverse = 8,
};

inline constexpr std::int16_t kDefaultColour = -1;
// The foreground of a blank: it does not show, so any will do.
inline constexpr std::int16_t kAnyColour = -2;

struct Rendition {
  std::int16_t foreground = kDefaultColour;  // -1 default, else 0-255
  std::int16_t background = kDefaultColour;
  std::uint8_t flags = 0;
  friend bool operator==(const Rendition&, const Rendition&) = default;
};

// What a cell looks like: two cells with the same look need not be sent
// again. A blank without underline or reverse keeps only its background.
struct Look {
  std::uint8_t glyph = 0x20;  // code page 437 character
  Rendition rendition{kAnyColour, kDefaultColour, 0};
  friend bool operator==(const Look&, const Look&) = default;
  bool is_blank() const { return glyph == 0x20 && rendition.foreground == kAnyColour; }
};

// The look of a blank in background `background`.
inline Look blank_look(std::int16_t background) { return Look{0x20, {kAnyColour, background, 0}}; }

class AttributeMap {
 public:
  // `colours`: how many the terminal has (0, 8, 16 or more); `flags`: the
  // rendition flags it can show.
  AttributeMap(bool monochrome, int colours, std::uint8_t flags);

  Look look(Cell cell) const;
  const Rendition& rendition(std::uint8_t attribute) const { return renditions_[attribute]; }

 private:
  std::array<Rendition, 256> renditions_{};
  std::array<bool, 256> hidden_{};  // shows no character at all
};

// The map for a terminal: the colours and flags it can show.
AttributeMap attribute_map_for(const TerminalCaps& caps, bool monochrome);

}  // namespace platform

#include "platform/video/rendition.h"

namespace platform {
namespace {

// PC colour numbers (blue is 1, red 4) to ANSI ones (red is 1, blue 4).
constexpr std::array<std::int16_t, 8> kAnsiOfPcColour = {0, 4, 2, 6, 1, 5, 3, 7};

Rendition colour_rendition(std::uint8_t attribute, int colours) {
  Rendition r;
  r.foreground = kAnsiOfPcColour[attribute & 7];
  r.background = kAnsiOfPcColour[(attribute >> 4) & 7];
  if (attribute & 0x08) {
    if (colours >= 16) {
      r.foreground = static_cast<std::int16_t>(r.foreground + 8);
    } else {
      r.flags |= kBold;
    }
  }
  if (attribute & 0x80) r.flags |= kBlink;
  return r;
}

// The monochrome adapter: foreground 0 on background 7 is reverse video,
// 0 on 0 shows nothing, foreground 1 underlines; other backgrounds are taken
// as reverse too.
Rendition monochrome_rendition(std::uint8_t attribute, bool& hidden) {
  const int foreground = attribute & 7;
  const int background = (attribute >> 4) & 7;
  Rendition r;
  hidden = false;
  if (background != 0) {
    r.flags |= kReverse;
  } else if (foreground == 0) {
    hidden = true;
  } else if (foreground == 1) {
    r.flags |= kUnderline;
  }
  if (attribute & 0x08) r.flags |= kBold;
  if (attribute & 0x80) r.flags |= kBlink;
  return r;
}

}  // namespace

AttributeMap::AttributeMap(bool monochrome, int colours, std::uint8_t flags) {
  for (int attribute = 0; attribute < 256; ++attribute) {
    const auto a = static_cast<std::uint8_t>(attribute);
    bool hidden = false;
    Rendition r = monochrome ? monochrome_rendition(a, hidden) : colour_rendition(a, colours);
    r.flags &= flags;
    renditions_[a] = r;
    hidden_[a] = hidden;
  }
}

Look AttributeMap::look(Cell cell) const {
  if (hidden_[cell.attribute]) return blank_look(kDefaultColour);
  Look look{cell.character == 0x00 ? std::uint8_t{0x20} : cell.character, renditions_[cell.attribute]};
  const Rendition& r = look.rendition;
  const bool shows_on_blank = (r.flags & (kUnderline | kReverse)) != 0;
  // A character in its own background colour shows as a blank.
  const bool invisible = r.foreground >= 0 && r.foreground == r.background && !(r.flags & kBold);
  if (!shows_on_blank && (look.glyph == 0x20 || invisible)) return blank_look(r.background);
  return look;
}

AttributeMap attribute_map_for(const TerminalCaps& caps, bool monochrome) {
  std::uint8_t flags = 0;
  if (!caps.bold.empty()) flags |= kBold;
  if (!caps.underline.empty()) flags |= kUnderline;
  if (!caps.blink.empty()) flags |= kBlink;
  if (!caps.reverse.empty()) flags |= kReverse;
  return AttributeMap(monochrome, monochrome ? 0 : caps.colours, flags);
}

}  // namespace platform

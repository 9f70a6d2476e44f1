// The shortest bytes that change the terminal's rendition from one to
// another: on a terminal speaking plain SGR, the shorter of the change alone
// (ESC [ 44 m) and a reset with the whole new rendition (ESC [ ; 1 ; 97 ; 44 m);
// elsewhere the terminfo strings one by one (sgr0, bold, setaf, setab...).
#pragma once

#include <optional>
#include <string>

#include "platform/video/rendition.h"
#include "platform/video/terminal_caps.h"

namespace platform {

class RenditionChange {
 public:
  explicit RenditionChange(const TerminalCaps& caps) : caps_(caps) {}

  // `from` is nothing when the terminal's rendition is unknown. Empty when
  // nothing needs to change.
  std::string bytes(const std::optional<Rendition>& from, const Rendition& to) const;

  // Whether `bytes` of this change contain the terminal's full reset (which
  // on some terminals also leaves line drawing).
  bool resets(const std::optional<Rendition>& from, const Rendition& to) const;

 private:
  std::string plain_sgr_whole(const Rendition& to) const;
  std::string plain_sgr_change(const Rendition& from, const Rendition& to) const;
  std::string terminfo_whole(const Rendition& to) const;
  std::optional<std::string> terminfo_change(const Rendition& from, const Rendition& to) const;

  const TerminalCaps& caps_;
};

}  // namespace platform

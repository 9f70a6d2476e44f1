// Turns a page of the user's manual, written in a small part of Markdown,
// into a man page, so that the manual and the man pages come from one
// source. What a page may hold:
//
//   # NAME(SECTION) - one line on what it is     the first line: the man page's name
//   ## Heading                                   a section (SYNOPSIS, DESCRIPTION ...)
//   ### Heading                                  a subsection
//   paragraphs, lines joined until a blank line
//   - list items, continued on lines indented by two blanks
//   | tables | of cells |                        shown as tagged paragraphs
//       code blocks indented by four blanks      shown as they are
//   <!-- comments -->                            left out
//
// and, inside text, `literal`, **bold**, *italic* and [text](link), the
// link giving its text alone. Characters outside ASCII are limited to a
// few that have a name in roff (dashes, arrows, some accented letters).
#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace manual {

struct ManPage {
  std::string name;  // "pantrix"
  std::string section;
  std::string roff;  // the whole page
};

// Why a page cannot be turned: its line (from 1) and what is wrong.
struct PageError {
  int line = 0;
  std::string reason;
};

// The man page of `markdown`; `source` names the program and version in its
// footer ("pantrix 1.0").
std::variant<ManPage, PageError> man_page_of(std::string_view markdown, std::string_view source);

// Text with its inline marks (`literal`, **bold**, *italic*, [text](link))
// as roff, its characters escaped; or why it cannot be (a character roff
// has no name for here).
struct RoffText {
  std::string roff;
  std::string error;  // empty when the text was turned
};
RoffText roff_text(std::string_view text);

}  // namespace manual

// The plain text sources of a program's shipped help texts, from which the
// build makes its help pair (tools/helpbuild.cpp). docs/formats/help-source.md
// describes the format: "@help N" starts the text of help number N, "@#"
// starts a comment line, every other line belongs to the text above it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace help {

// One help text: its number and its lines, each ended by a line feed.
struct SourceText {
  std::int16_t number = 0;
  std::string text;
};

// Why a source was refused, with the 1-based line it was found on.
struct SourceError {
  int line = 0;
  std::string reason;
};

// The texts of a source in the order it gives them, or the first fault:
// text before the first "@help" line, an unknown "@" line, a number outside
// 1-10922 or given twice, a byte that is not printable ASCII or a tab, a
// text longer than the store holds once its lines end in CR LF. CR LF line
// ends in the source are read as line feeds; blank lines at the end of a
// text are dropped.
std::variant<std::vector<SourceText>, SourceError> parse_help_source(std::string_view source);

}  // namespace help

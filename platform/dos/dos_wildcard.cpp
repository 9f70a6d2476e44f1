/*
 * Matches a pattern by laying it and the name out over the same eleven places, eight for the base
 * and three for the extension, then comparing place by place. laid_out splits at the last dot and
 * lay_part fills each half, in upper case and padded with blanks.
 */
#include "platform/dos/dos_wildcard.h"

#include <array>
#include <cctype>

namespace platform {
namespace {

constexpr std::size_t kBaseWidth = 8;
constexpr std::size_t kExtensionWidth = 3;
using Laid = std::array<char, kBaseWidth + kExtensionWidth>;

struct Parts {
  std::string_view base;
  std::string_view extension;
};

Parts split_at_last_dot(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {name, {}};
  return {name.substr(0, dot), name.substr(dot + 1)};
}

// One part laid into `width` places: blanks after its end, "?" from a "*" on.
void lay_part(std::string_view part, std::size_t width, char* places) {
  std::size_t at = 0;
  for (; at < width && at < part.size(); ++at) {
    if (part[at] == '*') break;
    places[at] = static_cast<char>(std::toupper(static_cast<unsigned char>(part[at])));
  }
  const char rest = (at < part.size() && part[at] == '*') ? '?' : ' ';
  for (; at < width; ++at) places[at] = rest;
}

Laid laid_out(std::string_view name) {
  const Parts parts = split_at_last_dot(name);
  Laid laid{};
  lay_part(parts.base, kBaseWidth, laid.data());
  lay_part(parts.extension, kExtensionWidth, laid.data() + kBaseWidth);
  return laid;
}

}  // namespace

bool dos_name_matches(std::string_view pattern, std::string_view short_name) {
  const Laid wanted = laid_out(pattern);
  const Laid name = laid_out(short_name);
  for (std::size_t at = 0; at < wanted.size(); ++at) {
    // A "?" accepts the padding blank too, so "TMPDIR?" matches "TMPDIR".
    if (wanted[at] != '?' && wanted[at] != name[at]) return false;
  }
  return true;
}

bool matches_every_name(std::string_view pattern) {
  for (const char place : laid_out(pattern)) {
    if (place != '?') return false;
  }
  return true;
}

std::string with_any_extension(std::string_view pattern) {
  if (pattern.empty()) return "*.*";
  // Without this, "*" would have a blank extension and match only names that have none. "HELLO."
  // already has its dot, so it keeps that meaning.
  if (pattern.find('.') == std::string_view::npos) return std::string(pattern) + ".*";
  return std::string(pattern);
}

}  // namespace platform

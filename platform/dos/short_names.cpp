#include "platform/dos/short_names.h"

#include <algorithm>
#include <cctype>
#include <numeric>
#include <set>

namespace platform {
namespace {

constexpr std::size_t kBaseWidth = 8;
constexpr std::size_t kExtensionWidth = 3;
constexpr std::size_t kLongFormPrefix = 6;  // characters kept before "~N"
constexpr std::string_view kAllowedMarks = "!#$%&'()-@^_`{}~";

bool allowed_in_name(char c) {
  const unsigned char byte = static_cast<unsigned char>(c);
  if (byte >= 0x80) return false;  // outside ASCII: not a character of DOS names here
  return std::isalnum(byte) != 0 || kAllowedMarks.find(c) != std::string_view::npos;
}

bool valid_part(std::string_view part, std::size_t width) {
  return !part.empty() && part.size() <= width && std::all_of(part.begin(), part.end(), allowed_in_name);
}

std::string upper(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return result;
}

// A part of a long name as DOS keeps it: blanks and dots dropped, every
// character it does not allow (a whole UTF-8 sequence counting as one) a
// "_", letters in upper case.
std::string cleaned(std::string_view part) {
  std::string result;
  for (std::size_t at = 0; at < part.size(); ++at) {
    const unsigned char byte = static_cast<unsigned char>(part[at]);
    if (byte == ' ' || byte == '.') continue;
    if ((byte & 0xC0) == 0x80) continue;  // continuation of a character already turned into "_"
    result += allowed_in_name(part[at]) ? static_cast<char>(std::toupper(byte)) : '_';
  }
  return result;
}

std::string joined(const std::string& base, const std::string& extension) {
  return extension.empty() ? base : base + "." + extension;
}

// "BASE~N.EXT" with the prefix shortened so that the base stays at 8.
std::string numbered(const std::string& prefix, int number, const std::string& extension) {
  const std::string tail = "~" + std::to_string(number);
  const std::size_t keep = std::min({prefix.size(), kLongFormPrefix, kBaseWidth - tail.size()});
  return joined(prefix.substr(0, keep) + tail, extension);
}

}  // namespace

bool fits_short_name(std::string_view name) {
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return valid_part(name, kBaseWidth);
  return valid_part(name.substr(0, dot), kBaseWidth) && valid_part(name.substr(dot + 1), kExtensionWidth);
}

std::vector<std::string> short_names(const std::vector<std::string>& names) {
  std::vector<std::size_t> order(names.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return names[a] < names[b]; });

  std::vector<std::string> result(names.size());
  std::set<std::string> taken;
  std::vector<std::size_t> long_ones;
  // Names that fit first: they keep their own name unless one before took it.
  for (const std::size_t index : order) {
    if (fits_short_name(names[index]) && taken.insert(upper(names[index])).second) {
      result[index] = upper(names[index]);
    } else {
      long_ones.push_back(index);
    }
  }
  for (const std::size_t index : long_ones) {
    const std::string& name = names[index];
    const std::size_t dot = name.rfind('.');
    const bool has_extension = dot != std::string::npos && dot > 0;
    std::string prefix = cleaned(has_extension ? std::string_view(name).substr(0, dot) : std::string_view(name));
    if (prefix.empty()) prefix = "_";
    const std::string extension =
        has_extension ? cleaned(std::string_view(name).substr(dot + 1)).substr(0, kExtensionWidth) : "";
    int number = 1;
    while (!taken.insert(numbered(prefix, number, extension)).second) ++number;
    result[index] = numbered(prefix, number, extension);
  }
  return result;
}

}  // namespace platform

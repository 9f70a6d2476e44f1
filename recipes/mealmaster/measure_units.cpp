#include "recipes/mealmaster/measure_units.h"

#include <array>
#include <charconv>
#include <cstdlib>
#include <string>

namespace recipes {
namespace {

struct Unit {
  std::string_view code;      // as the unit column holds it
  std::string_view singular;  // the word after an amount of 1 or less
  std::string_view plural;    // the word after a greater amount
};

// The unit codes of the MealMaster format and our words for them.
constexpr std::array<Unit, 34> kUnits{{
    {"x", "per serving", "per serving"},
    {"sm", "small", "small"},
    {"md", "medium", "medium"},
    {"lg", "large", "large"},
    {"cn", "can", "cans"},
    {"pk", "package", "packages"},
    {"pn", "pinch", "pinches"},
    {"dr", "drop", "drops"},
    {"ds", "dash", "dashes"},
    {"ct", "carton", "cartons"},
    {"bn", "bunch", "bunches"},
    {"sl", "slice", "slices"},
    {"ea", "each", "each"},
    {"ts", "tsp", "tsp"},         // teaspoon; "t" is written too
    {"t", "tsp", "tsp"},
    {"tb", "tbsp", "tbsp"},       // tablespoon; "T" is written too
    {"T", "tbsp", "tbsp"},
    {"fl", "fl oz", "fl oz"},     // fluid ounce
    {"c", "cup", "cups"},
    {"pt", "pint", "pints"},
    {"qt", "quart", "quarts"},
    {"ga", "gallon", "gallons"},
    {"oz", "oz", "oz"},
    {"lb", "lb", "lb"},
    {"ml", "ml", "ml"},
    {"cb", "cubic cm", "cubic cm"},
    {"cl", "cl", "cl"},
    {"dl", "dl", "dl"},
    {"l", "l", "l"},
    {"mg", "mg", "mg"},
    {"cg", "cg", "cg"},
    {"dg", "dg", "dg"},
    {"g", "g", "g"},
    {"kg", "kg", "kg"},
}};

// Whether two codes are the same, compared in place: codes are a byte or
// two, and the code of every ingredient of an import is looked up.
bool same(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

// A whole number or a decimal ("2", "1.5", ".5"), or a fraction ("3/4").
std::optional<double> simple_value(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const std::size_t slash = text.find('/');
  if (slash != std::string_view::npos) {
    const std::optional<double> top = simple_value(text.substr(0, slash));
    const std::optional<double> bottom = simple_value(text.substr(slash + 1));
    if (!top || !bottom || *bottom == 0 || text.find('.') != std::string_view::npos) return std::nullopt;
    return *top / *bottom;
  }
  bool point = false;
  bool digit = false;
  for (const char c : text) {
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      digit = true;
    } else {
      return std::nullopt;
    }
  }
  if (!digit) return std::nullopt;
  double value = 0;
  if (std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc()) return value;
  return std::strtod(std::string(text).c_str(), nullptr);  // beyond the range of a double
}

}  // namespace

std::optional<double> amount_value(std::string_view amount) {
  const std::size_t dash = amount.find('-');
  if (dash != std::string_view::npos) {
    if (!amount_value(amount.substr(0, dash))) return std::nullopt;
    return amount_value(amount.substr(dash + 1));
  }
  const std::size_t blank = amount.find(' ');
  if (blank == std::string_view::npos) return simple_value(amount);
  // A whole number and a fraction: "1 1/2".
  const std::optional<double> whole = simple_value(amount.substr(0, blank));
  const std::string_view rest = amount.substr(blank + 1);
  const std::optional<double> part = simple_value(rest);
  if (!whole || !part || rest.find('/') == std::string_view::npos) return std::nullopt;
  return *whole + *part;
}

std::string_view unit_word(std::string_view code, std::string_view amount) {
  for (const Unit& unit : kUnits) {
    if (same(code, unit.code)) {
      if (unit.singular == unit.plural) return unit.singular;
      const std::optional<double> value = amount_value(amount);
      return value && *value > 1 ? unit.plural : unit.singular;
    }
  }
  return code;
}

std::optional<std::string> unit_code(std::string_view word) {
  for (const Unit& unit : kUnits) {
    if (word == unit.singular || word == unit.plural) return std::string(unit.code);
  }
  return std::nullopt;
}

std::optional<std::string_view> wide_unit_code(std::string_view word) {
  for (const Unit& unit : kUnits) {
    if (word == unit.singular || word == unit.plural) return unit.code;
  }
  if (word.size() < 3) return std::nullopt;
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  const char start[2] = {lower(word[0]), lower(word[1])};
  for (const Unit& unit : kUnits) {
    if (same(std::string_view(start, 2), unit.code)) return unit.code;
  }
  return std::nullopt;
}

}  // namespace recipes

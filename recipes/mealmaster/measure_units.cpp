#include "recipes/mealmaster/measure_units.h"

#include <array>
#include <cctype>
#include <cstdlib>

namespace recipes {
namespace {

struct Unit {
  const char* code;      // as the unit column holds it
  const char* singular;  // the word after an amount of 1 or less
  const char* plural;    // the word after a greater amount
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
  return std::strtod(std::string(text).c_str(), nullptr);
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

std::string unit_word(std::string_view code, std::string_view amount) {
  for (const Unit& unit : kUnits) {
    if (code == unit.code) {
      const std::optional<double> value = amount_value(amount);
      return value && *value > 1 ? unit.plural : unit.singular;
    }
  }
  return std::string(code);
}

std::optional<std::string> unit_code(std::string_view word) {
  for (const Unit& unit : kUnits) {
    if (word == unit.singular || word == unit.plural) return std::string(unit.code);
  }
  return std::nullopt;
}

std::optional<std::string> wide_unit_code(std::string_view word) {
  if (std::optional<std::string> code = unit_code(word)) return code;
  if (word.size() < 3) return std::nullopt;
  std::string start(word.substr(0, 2));
  for (char& c : start) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const Unit& unit : kUnits) {
    if (start == unit.code) return start;
  }
  return std::nullopt;
}

}  // namespace recipes

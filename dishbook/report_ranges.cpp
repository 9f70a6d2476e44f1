/*
 * Decides whether a recipe passes the active ranges, which live in one shared record that the
 * dialogs edit through report_ranges(). The number is tested first, then the text ranges in order,
 * and the first one missed rejects the recipe. With no range active every recipe passes.
 */
#include "dishbook/report_ranges.h"

#include <cstring>

RECIPE_REC REPORT_RECORD{};

namespace dishbook {
namespace {

ReportRanges the_ranges;

// The record field text range k reads: where it starts and its width.
struct TextField {
  const char* bytes;
  std::size_t width;
};
TextField text_field(const RECIPE_REC& recipe, std::size_t k) {
  switch (k) {
    case 0:
      return {recipe.NAME, sizeof recipe.NAME};
    case 1:
      return {recipe.CATAGORY, sizeof recipe.CATAGORY};
    // Range index 2 reads ITEM[0] and 3 reads ITEM[1].
    default:  // the first and the second ingredient
      return {recipe.ITEM[k - 2], sizeof recipe.ITEM[0]};
  }
}

bool text_inside(const char* field, std::size_t width, const TextRange& range) {
  // The width stops the comparison where a field fills its bytes without a terminator. From "B" to
  // "C", BEEF passes but CAKE does not. An empty FROM sets no lower limit, while an empty TO
  // admits only an empty field.
  return std::strncmp(field, range.from, width) >= 0 && std::strncmp(field, range.to, width) <= 0;
}

}  // namespace

ReportRanges& report_ranges() { return the_ranges; }

void clear_ranges() { the_ranges = ReportRanges{}; }

bool in_ranges(const RECIPE_REC& recipe) {
  const NumberRange& number = the_ranges.number;
  if (number.status == kRangeActive && (recipe.NUMBER < number.from || recipe.NUMBER > number.to)) return false;
  for (std::size_t k = 0; k < the_ranges.texts.size(); ++k) {
    const TextRange& range = the_ranges.texts[k];
    if (range.status != kRangeActive) continue;
    const TextField field = text_field(recipe, k);
    if (!text_inside(field.bytes, field.width, range)) return false;
  }
  return true;
}

}  // namespace dishbook

std::int16_t IN_RANGE() { return dishbook::in_ranges(REPORT_RECORD) ? 1 : 0; }

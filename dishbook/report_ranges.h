// The ranges that limit which recipes a report prints: the number, the name,
// the category and the first two ingredients, each with a FROM and a TO
// bound, and the dialogs that set them. A range counts only while it is
// active (both bounds entered with Enter); all are inactive at program
// start and keep their settings for the run of the program.
#pragma once

#include <array>
#include <cstdint>

#include "data/table/recipe_table.h"

namespace dishbook {

inline constexpr int kRangeCount = 5;
inline constexpr std::int16_t kRangeActive = 0;    // status of a range in force
inline constexpr std::int16_t kRangeInactive = 1;  // status at program start

// Range 0, the recipe number.
struct NumberRange {
  std::int16_t status = kRangeInactive;
  std::int16_t from = 0;
  std::int16_t to = 0;
};

// Ranges 1-4: a character field of `width` bytes of the record, with typed
// bounds of at most that many characters.
struct TextRange {
  std::int16_t status = kRangeInactive;
  char from[31] = "";
  char to[31] = "";
};

struct ReportRanges {
  NumberRange number;
  std::array<TextRange, 4> texts;  // name, category, first ingredient, second ingredient
};

// The program's ranges.
ReportRanges& report_ranges();

// Makes every range inactive, as at program start.
void clear_ranges();

// Whether `recipe` lies inside every active range: its number between the
// bounds (signed), and each text field, read over at most its width and
// compared byte by byte up to the first difference or terminator, not below
// FROM and not above TO. A field that goes on after the text of TO is above
// it (APPLE PIE is above APPLE).
bool in_ranges(const RECIPE_REC& recipe);

}  // namespace dishbook

// The record the report reads into; IN_RANGE tests it.
extern RECIPE_REC REPORT_RECORD;

// 1 when REPORT_RECORD lies inside every active range, else 0.
std::int16_t IN_RANGE();

// The Ranges menu: "No.", "nAme", "Catagory", "1 Ingredient 1" and
// "2 Ingredient 2" open the FROM/TO window of their range; the menu comes
// back on the range edited until Esc.
void RANGE_MENU();

// Edits a text range of `width` characters in its FROM/TO window (help
// numbers `help` for FROM, `help` + 1 for TO). An inactive range opens
// empty; Esc on either bound leaves it inactive (status 3), Enter on both
// makes it active (status 0).
void RANGE_TEXT(std::int16_t width, std::int16_t help, char* from, char* to, std::int16_t& status);

// Edits the number range: two number fields of `width` digits that only
// Enter ends (an empty one is 0). Once entered it stays active.
void RANGE_NUM(std::int16_t width, std::int16_t help, std::int16_t& from, std::int16_t& to, std::int16_t& status);

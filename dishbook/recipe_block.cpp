// The 44 lines of one recipe on a report page. Columns count from 1; text
// fields are printed at their width and end at their first NUL.
#include <string>

#include "data/table/numeric_picture.h"
#include "dishbook/recipe_report.h"
#include "dishbook/report_output.h"
#include "dishbook/report_ranges.h"

namespace {

constexpr std::int16_t kLeft = 9;    // the left column of the block
constexpr std::int16_t kRight = 49;  // the second column of the ingredients
constexpr std::int16_t kSecondHint = 47;
constexpr std::int16_t kIngredientRows = 7;  // lines with two ingredients; the eighth stands alone

// The rules under the title line (50 and 21 dashes) and under the section
// headings (50 and 20).
const std::string kTitleRule = std::string(50, '-') + std::string(21, '-');
const std::string kSectionRule = std::string(50, '-') + std::string(20, '-');

template <std::size_t N>
void field_at(std::int16_t column, const char (&field)[N]) {
  RPT_TAB(column);
  RPT_FIELD(field, static_cast<std::int16_t>(N));
}

void text_at(std::int16_t column, const char* text) {
  RPT_TAB(column);
  dishbook::print_text(text);
}

void title_line() {
  text_at(10, "No.:   Name:");
  text_at(49, "Catagory:");
  text_at(70, "PrepTime:");
  RPT_NEWLINE(1);
  text_at(kLeft, kTitleRule.c_str());
  RPT_NEWLINE(1);
  text_at(kLeft, FMT_PIC(REPORT_RECORD.NUMBER, "Z,ZZ9"));
  field_at(17, REPORT_RECORD.NAME);
  field_at(49, REPORT_RECORD.CATAGORY);
  text_at(73, FMT_PIC(REPORT_RECORD.PREPTIME, "ZZ9"));
  RPT_NEWLINE(2);
}

// A heading of the block and its underline of 70 dashes.
void section_heading(const char* heading) {
  text_at(kLeft, heading);
  RPT_NEWLINE(1);
  text_at(kLeft, kSectionRule.c_str());
  RPT_NEWLINE(1);
}

void ingredients() {
  section_heading("Ingredients:");
  for (int row = 0; row < kIngredientRows; ++row) {
    field_at(kLeft, REPORT_RECORD.ITEM[row]);
    field_at(kRight, REPORT_RECORD.ITEM[row + 8]);
    RPT_NEWLINE(1);
  }
  field_at(kLeft, REPORT_RECORD.ITEM[7]);
  RPT_NEWLINE(4);
}

void instructions() {
  section_heading("Instructions:");
  for (const auto& how : REPORT_RECORD.HOW) {
    field_at(kLeft, how);
    RPT_NEWLINE(1);
  }
  RPT_NEWLINE(3);
}

void hints_and_remarks() {
  text_at(kLeft, "Hint 1:");
  text_at(kSecondHint, "Hint 2:");
  RPT_NEWLINE(1);
  text_at(kLeft, "-------");
  text_at(kSecondHint, "-------");
  RPT_NEWLINE(1);
  field_at(kLeft, REPORT_RECORD.HINT1);
  field_at(kSecondHint, REPORT_RECORD.HINT2);
  RPT_NEWLINE(2);
  text_at(kLeft, "Remarks:");
  RPT_NEWLINE(1);
  text_at(kLeft, "-------");
  RPT_NEWLINE(1);
  field_at(kLeft, REPORT_RECORD.REMARKS);
  RPT_NEWLINE(1);
}

}  // namespace

void PRINT_RECIPE() {
  title_line();         // lines 1-4
  ingredients();        // lines 5-17
  instructions();       // lines 18-37
  hints_and_remarks();  // lines 38-44
  dishbook::report_run().line = static_cast<std::int16_t>(dishbook::report_run().line + dishbook::kBlockLines);
}

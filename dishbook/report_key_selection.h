// The report's choice of the key whose order the recipes are printed in:
// a list of key labels in index order ("No.", "Name", ...), laid out ten to
// a column in the " Report Key Selection " window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dishbook {

// The report's key labels, in the order of the recipe table's indexes.
inline constexpr int kReportKeyCount = 6;
extern const char* const REPORT_KEY_LABELS[kReportKeyCount];

// Where the key window stands and where each label goes in it.
struct ReportKeyLayout {
  struct Entry {
    std::string label;  // cut to 10 characters when there are more than 20 labels
    std::int16_t row;   // window row and column
    std::int16_t col;
  };
  std::vector<Entry> entries;
  std::int16_t top = 8;  // 1-based screen row and column of the window
  std::int16_t left = 0;
  std::int16_t rows = 0;
  std::int16_t cols = 0;
};

// Ten labels to a column at window rows 4-13, each column as wide as the
// longest label plus one; the window at least 24 columns wide (the title
// and its frame), centred on screen column 40 at row 8.
ReportKeyLayout report_key_layout(const char* const* labels, std::int16_t count);

// Makes the key window open on its first entry again, as at program start
// (for tests).
void forget_report_key_choice();

}  // namespace dishbook

// Runs the key window on the `count` labels, opening on the key chosen
// last, and returns the chosen key number (from 1). Esc counts as choosing
// the first key. F1 shows help number 2.
std::int16_t REPORT_KEY_SELECT(const char* const* labels, std::int16_t count);

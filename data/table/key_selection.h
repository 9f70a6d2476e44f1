// Key selection: before a screen program searches a table, the user picks
// the index to search by and whether the typed value must match a key
// exactly or only its start, in two small popups. The last choice of each
// popup and where each popup stood are remembered for the run of the
// program; a popup left with Esc starts on its first choice next time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One entry of a key selection list; entry k (from 1) stands for index k.
struct KEYFIELD {
  const char* label;    // shown in the list; its trigger follows the option-list rule
  std::int16_t active;  // non-zero: the key may be chosen
};

namespace data {

// Match types: callers search with TBL_PART for partial, TBL_EXACT for exact.
inline constexpr std::int16_t kPartialMatch = 0;
inline constexpr std::int16_t kExactMatch = 1;

// Where KEY_SELECT puts its key window and the keys in it.
struct KeyWindowLayout {
  struct Entry {
    std::int16_t key;   // key number, from 1: the entry's place in the list + 1
    std::string label;  // cut to 10 characters when there are more than 20 keys
    std::int16_t row;   // window row and column of the label
    std::int16_t col;
  };
  std::vector<Entry> entries;  // the active keys in list order
  std::int16_t top = 0;        // 1-based screen row and column of the window
  std::int16_t left = 0;
  std::int16_t rows = 0;
  std::int16_t cols = 0;
};

// The key window for the active entries of keys[0..count): ten keys to a
// column at window rows 4-13, columns as wide as the longest label plus one,
// the window at least 17 wide, centred on screen column 40, at row 8.
KeyWindowLayout key_window_layout(const KEYFIELD* keys, std::int16_t count);

// Puts the remembered choices and window positions back as at program
// start (for tests).
void forget_key_choices();

}  // namespace data

// Asks for the key and the match type. `key` becomes the chosen entry's
// number from 1, or -1 when the user gave up with Esc in the key list or
// there is no active entry ("There are no ACTIVE KEYED FIELDS for this
// Program"). `match` is set only when a key was chosen. With one active key
// only the match popup is shown (at screen row 8, column 28); with more,
// Esc in the match popup (at row 10, column 30) goes back to the key list.
void KEY_SELECT(const KEYFIELD* keys, std::int16_t count, std::int16_t& key, std::int16_t& match);

// The match popup, 6 rows by 21 columns at 1-based screen (row, col):
// "Partial Key Match" or "Exact Key Match", starting on the last choice.
// Returns 1 and sets `match` (data::kPartialMatch, data::kExactMatch) on a
// choice; 0 on Esc, leaving `match` alone.
std::int16_t MATCH_SELECT(std::int16_t row, std::int16_t col, std::int16_t& match);

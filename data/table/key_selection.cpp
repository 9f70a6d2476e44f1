#include "data/table/key_selection.h"

#include <algorithm>
#include <cstring>

#include "runtime/services/message_line.h"
#include "screen/core/drawing.h"
#include "screen/widgets/option_list.h"
#include "screen/core/screen_state.h"
#include "screen/core/window_stack.h"

namespace {

constexpr std::int16_t kFrameAttribute = screen::attribute::kBright;
constexpr std::int16_t kTitleAttribute = screen::attribute::kHighlight;
constexpr std::int16_t kMovingHighlight = screen::attribute::kMoving;
constexpr std::int16_t kChosenHighlight = screen::attribute::kBright;
constexpr std::int16_t kKeyListHelp = 2;
constexpr std::int16_t kMatchHelp = 3;

constexpr const char* kKeyTitle = " Key Selection ";
constexpr std::int16_t kKeysPerColumn = 10;
constexpr std::int16_t kFirstKeyRow = 4;  // below the title and its separator
constexpr std::size_t kManyKeys = 20;     // more than this: labels are cut
constexpr std::size_t kCutLabel = 10;
constexpr std::int16_t kWindowRow = 8;
constexpr std::int16_t kScreenCentre = 40;

// A lone key skips the key list; the match popup then stands here.
constexpr std::int16_t kLoneKeyMatchRow = 8, kLoneKeyMatchCol = 28;
// The match popup over the key list.
constexpr std::int16_t kMatchRow = 10, kMatchCol = 30;

// What lasts for the run: the choices made last and where the popups stood.
struct Remembered {
  std::int16_t key_choice = 0;    // place of the chosen key among the active ones
  std::int16_t match_choice = 0;  // data::kPartialMatch or data::kExactMatch
  WINPOS key_window;
  WINPOS match_window;
};
Remembered remembered;

// A popup's frame in the current box set, and the separator under its
// title on row 3.
void frame_popup(std::int16_t cols) {
  BORDER_W(BOXSET, kFrameAttribute);
  UNDERLN_W(3, 1, kFrameAttribute, cols);
}

}  // namespace

namespace data {

KeyWindowLayout key_window_layout(const KEYFIELD* keys, std::int16_t count) {
  KeyWindowLayout layout;
  for (std::int16_t k = 0; keys != nullptr && k < count; ++k) {
    if (keys[k].active == 0) continue;
    layout.entries.push_back({std::int16_t(k + 1), keys[k].label != nullptr ? keys[k].label : "", 0, 0});
  }
  std::size_t longest = 0;
  for (const auto& entry : layout.entries) longest = std::max(longest, entry.label.size());
  if (layout.entries.size() > kManyKeys) {
    for (auto& entry : layout.entries) entry.label.resize(std::min(entry.label.size(), kCutLabel));
    longest = kCutLabel;
  }
  const auto column_width = std::int16_t(longest + 1);
  const auto n = std::int16_t(layout.entries.size());
  for (std::int16_t i = 0; i < n; ++i) {
    layout.entries[std::size_t(i)].row = std::int16_t(kFirstKeyRow + i % kKeysPerColumn);
    layout.entries[std::size_t(i)].col = std::int16_t(column_width * (i / kKeysPerColumn) + 2);
  }
  const auto columns = std::int16_t((n + kKeysPerColumn - 1) / kKeysPerColumn);
  const auto narrowest = std::int16_t(std::strlen(kKeyTitle) + 2);
  layout.cols = std::max<std::int16_t>(std::int16_t(columns * column_width + 1), narrowest);
  layout.rows = n <= kKeysPerColumn ? std::int16_t(n + kFirstKeyRow) : std::int16_t(kKeysPerColumn + kFirstKeyRow);
  layout.top = kWindowRow;
  layout.left = std::int16_t(kScreenCentre - layout.cols / 2);
  return layout;
}

void forget_key_choices() { remembered = Remembered{}; }

}  // namespace data

std::int16_t MATCH_SELECT(std::int16_t row, std::int16_t col, std::int16_t& match) {
  static const OPTREC kMatchTypes[] = {
      {4, 2, "Partial Key Match"},
      {5, 2, "Exact Key Match"},
      {kMovingHighlight, kMovingHighlight, nullptr},
  };
  constexpr std::int16_t kRows = 6, kCols = 21;
  NCREATE_W(row, col, kRows, kCols, &remembered.match_window);
  frame_popup(kCols);
  DISP_W(2, 2, kTitleAttribute, " Type of Key Match ");
  const std::int16_t choice = DO_OPTIONS(kMatchTypes, remembered.match_choice, kMatchHelp);
  DELETE_W();
  if (choice < 0) {
    remembered.match_choice = 0;
    return 0;
  }
  remembered.match_choice = choice;
  match = choice;
  return 1;
}

void KEY_SELECT(const KEYFIELD* keys, std::int16_t count, std::int16_t& key, std::int16_t& match) {
  const data::KeyWindowLayout layout = data::key_window_layout(keys, count);
  if (layout.entries.empty()) {
    ERRMSG("There are no ACTIVE KEYED FIELDS for this Program");
    key = -1;
    return;
  }
  if (layout.entries.size() == 1) {
    key = MATCH_SELECT(kLoneKeyMatchRow, kLoneKeyMatchCol, match) != 0 ? layout.entries.front().key : -1;
    return;
  }

  std::vector<OPTREC> options;
  for (const auto& entry : layout.entries) options.push_back({entry.row, entry.col, entry.label.c_str()});
  options.push_back({kMovingHighlight, kChosenHighlight, nullptr});

  NCREATE_W(layout.top, layout.left, layout.rows, layout.cols, &remembered.key_window);
  frame_popup(layout.cols);
  CENTER_W(2, 2, kTitleAttribute, std::int16_t(layout.cols - 2), "%s", kKeyTitle);
  key = -1;
  for (;;) {
    const std::int16_t choice = DO_OPTIONS(options.data(), remembered.key_choice, kKeyListHelp);
    if (choice < 0) {
      remembered.key_choice = 0;
      break;
    }
    remembered.key_choice = choice;
    // Esc in the match popup only goes back to the key list.
    if (MATCH_SELECT(kMatchRow, kMatchCol, match) != 0) {
      key = layout.entries[std::size_t(choice)].key;
      break;
    }
  }
  DELETE_W();
  std::int16_t none = 0;
  DSP_OPT(nullptr, none);  // the table painted last dies with this call
}

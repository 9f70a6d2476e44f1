// The setup window of the help window: frame style, frame attribute, text
// attribute and tab setting, each with a sample.
#include <algorithm>

#include "help/viewer/help_window.h"
#include "screen/core/drawing.h"
#include "screen/core/key_codes.h"
#include "screen/widgets/key_legend.h"
#include "screen/core/keyboard.h"
#include "screen/widgets/option_list.h"
#include "screen/core/screen_state.h"
#include "screen/core/window_stack.h"

namespace {

namespace key = screen::key_code;

constexpr const char* kSetupLegend = "^Arrows^ Select  ^Space^ Toggle  ^Esc^ Exit";

enum SetupChoice : std::int16_t {
  kStyleOfBox = 0,
  kAttributeOfBox = 1,
  kDisplayAttribute = 2,
  kTabSetting = 3,
};

const OPTREC kSetupChoices[] = {
    {3, 3, "Style of box     "}, {4, 3, "Attribute of box "}, {7, 3, "Display Attribute"},
    {8, 3, "Tab setting      "}, {3, 5, nullptr},
};

constexpr std::int16_t kAttributes = 16;
constexpr std::int16_t kWidestTab = 8;
constexpr std::int16_t kPlainAttribute = screen::attribute::kNormal;
constexpr std::int16_t kCurrentAttribute = screen::attribute::kHighlight;

// The samples, at window column 22: a 4 by 8 frame from row 2, the text
// attribute on row 7 and the tab setting on row 8.
constexpr std::int16_t kSampleColumn = 22;

// Sets the shared BOXSET before BOX_W draws, so a caller must save BOXSET and put it back. A style
// outside 0 to BOXMAX - 1 returns early and leaves both BOXSET and the sample as they are.
void show_frame_sample(const HELP_HEADER& header) {
  if (header.box_style < 0 || header.box_style >= BOXMAX) return;  // no box set: no frame
  BOXSET = header.box_style;
  BOX_W(2, kSampleColumn, header.box_attr, 4, 8);
}

void show_text_sample(const HELP_HEADER& header) { POKE_W(7, kSampleColumn, header.display_attr, '*'); }

void show_tab_setting(const HELP_HEADER& header, std::int16_t attr) {
  DISP_W(8, kSampleColumn, attr, "%d", header.tab_setting);
}

// Steps one setting to its next value, directly in the caller's header. The tab setting is not
// drawn here: the loop in CHANGE_SETUP repaints it highlighted before it waits for the next key.
void change(SetupChoice choice, HELP_HEADER& header) {
  switch (choice) {
    case kStyleOfBox: {
      const std::int16_t next = static_cast<std::int16_t>(header.box_style + 1);
      // A style without a box set, such as 255, goes to 0 here, as does the step past the last
      // set.
      header.box_style = next < 0 || next >= BOXMAX ? std::int16_t{0} : next;
      show_frame_sample(header);
      break;
    }
    case kAttributeOfBox:
      // Cycles through 0 to 15: 14 becomes 15, and 15 becomes 0.
      header.box_attr = static_cast<std::int16_t>((header.box_attr + 1) % kAttributes);
      show_frame_sample(header);
      break;
    case kDisplayAttribute:
      header.display_attr = static_cast<std::int16_t>((header.display_attr + 1) % kAttributes);
      show_text_sample(header);
      break;
    case kTabSetting:
      // Cycles through 1 to 8 and never gives 0: 4 becomes 5, 7 becomes 8, and 8 % 8 + 1 gives 1.
      header.tab_setting = static_cast<std::int16_t>(header.tab_setting % kWidestTab + 1);
      break;
  }
}

}  // namespace

// Edits the header in place, so Esc closes the window but keeps the changes. The help window
// behind gets its new frame and text colours when DISPLAY_HELP repaints after the menu returns.
void CHANGE_SETUP(HELP_HEADER& header) {
  KEYS_W(kSetupLegend);
  const std::int16_t boxset_before = BOXSET;
  // The limits keep the 10 by 31 window on the screen: from column 49 it ends at column 79, and
  // from row 14 it ends at row 23, above the key legend.
  const std::int16_t col = static_cast<std::int16_t>(header.col + 4 >= 50 ? 49 : header.col + 4);
  CREATE_W(std::min<std::int16_t>(static_cast<std::int16_t>(header.row + 2), 14), col, 10, 31);
  BORDER_W(1, 1);
  show_frame_sample(header);
  show_text_sample(header);
  show_tab_setting(header, kPlainAttribute);

  std::int16_t current = kStyleOfBox;
  for (;;) {
    DSP_OPT(kSetupChoices, current);
    if (current == kTabSetting) show_tab_setting(header, kCurrentAttribute);
    const std::int16_t code = INCHAR();
    // The selection may be about to leave the tab row, so its value goes back to the plain
    // attribute first. Blank stays on the row and Esc deletes the window, so neither needs this.
    if (code != ' ' && code != key::esc && current == kTabSetting) show_tab_setting(header, kPlainAttribute);
    switch (code) {
      case key::enter:
      case key::down: ++current; break;
      case key::up: --current; break;
      case key::home: current = kStyleOfBox; break;
      case key::end: current = kTabSetting; break;
      case key::esc:
        DELETE_W();
        // The frame samples changed BOXSET, which other drawing code reads, such as the frame of
        // the editor selection window.
        BOXSET = boxset_before;
        return;
      case ' ': change(static_cast<SetupChoice>(current), header); break;
      default: break;  // the trigger letters of the list are not active here
    }
  }
}

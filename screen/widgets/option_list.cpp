/*
 * Runs a menu over a table of choices that ends at the first null text. DO_OPTIONS reads keys and
 * moves the selection, DSP_OPT wraps and paints it, and KEYTRIG finds the character that picks a
 * choice directly. The painter remembers the last table and highlight, shared by all lists, so
 * that a move repaints two choices instead of the whole table.
 */
#include "screen/widgets/option_list.h"

#include <string>

#include "screen/core/drawing.h"
#include "screen/widgets/field_entry.h"
#include "screen/widgets/help_request.h"
#include "screen/core/key_codes.h"
#include "screen/widgets/key_legend.h"
#include "screen/core/keyboard.h"
#include "screen/core/screen_state.h"
#include "screen/core/window_stack.h"

std::int16_t TRIGGER_ATTR = screen::attribute::kBright;

namespace {

constexpr std::int16_t kPlainAttribute = screen::attribute::kNormal;
constexpr std::int16_t kLongestChoice = 80;
constexpr const char* kLegend = "^F1^ Help  ^Arrows^ Select  ^Enter^ Accept  ^Esc^ Exit > SELECT ";

// What the painter remembers between calls.
struct OptionListMemory {
  const OPTREC* table = nullptr;   // the table painted last; null for none
  std::int16_t highlighted = 0;    // the choice highlighted last in it
  bool chosen = false;             // paint the highlight in the chosen attribute
};
OptionListMemory memory;

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
std::int16_t upper_key(std::int16_t key) {
  return key >= 'a' && key <= 'z' ? static_cast<std::int16_t>(key - 'a' + 'A') : key;
}
bool is_trigger_character(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '!'; }

std::int16_t choice_count(const OPTREC* table) {
  std::int16_t count = 0;
  while (table[count].text != nullptr) ++count;
  return count;
}

void paint_plain(const OPTREC& choice) {
  FDISP_W(choice.row, choice.col, kPlainAttribute, kLongestChoice, choice.text);
  std::int16_t position = 0;
  // Drawn after the text, because the trigger character is painted over its own cell.
  if (KEYTRIG(choice.text, position) != 0) {
    POKE_W(choice.row, static_cast<std::int16_t>(choice.col + position), TRIGGER_ATTR,
           static_cast<unsigned char>(choice.text[position]));
  }
}

void paint_highlighted(const OPTREC& choice, std::int16_t attr) {
  FDISP_W(choice.row, choice.col, attr, kLongestChoice, FORCEUPPER(choice.text));
}

// Paints choice `index` in the chosen highlight (it becomes the remembered one).
std::int16_t choose(const OPTREC* table, std::int16_t index) {
  // DSP_OPT picks its highlight attribute by this flag, which is cleared again so that later moves
  // use the ordinary one.
  memory.chosen = true;
  DSP_OPT(table, index);
  memory.chosen = false;
  return index;
}

}  // namespace

// The first capital, digit or "!" is the trigger; without one, the first non-blank character in
// upper case. "  eXit" gives X at position 3, "quit" gives Q at 0. Null, empty or blank text gives
// 0 and position -1.
char KEYTRIG(const char* text, std::int16_t& position) {
  position = -1;
  if (text == nullptr) return 0;
  std::int16_t first = 0;
  while (text[first] == ' ') ++first;
  if (text[first] == '\0') return 0;
  for (std::int16_t i = first; text[i] != '\0'; ++i) {
    if (is_trigger_character(text[i])) {
      position = i;
      return text[i];
    }
  }
  position = first;
  return upper(text[first]);
}

const char* FORCEUPPER(const char* text) {
  // One buffer serves all calls, so a returned pointer holds its text only until the next call.
  static std::string upper_copy;
  upper_copy = text == nullptr ? "" : text;
  for (char& c : upper_copy) c = upper(c);
  return upper_copy.c_str();
}

std::int16_t DSP_OPT(const OPTREC* table, std::int16_t& sel) {
  if (table == nullptr) {
    // Forgetting the table makes the next call paint each choice afresh.
    memory.table = nullptr;
    return 0;
  }
  const std::int16_t count = choice_count(table);
  if (count == 0) {
    memory.table = nullptr;
    return -1;
  }
  // The entry that ends the table carries the highlight attributes: row for the moving highlight,
  // col for the chosen one.
  const OPTREC& end = table[count];
  const std::int16_t highlight = memory.chosen ? end.col : end.row;
  const std::int16_t last = static_cast<std::int16_t>(count - 1);
  // Wraps through the reference, so the caller's index is corrected too: with three choices, -1
  // becomes 2 and 3 becomes 0.
  if (sel < 0) sel = last;
  if (sel > last) sel = 0;

  if (table != memory.table || ON_CREATE == 1 || ON_DELETE == 1) {
    for (std::int16_t i = 0; i < count; ++i) {
      if (i != sel) paint_plain(table[i]);
    }
  } else {
    // Must precede the highlight below: when choose() repaints the same choice, this paints it
    // plain and the highlight then covers it.
    paint_plain(table[memory.highlighted]);
  }
  paint_highlighted(table[sel], highlight);
  memory.table = table;
  memory.highlighted = sel;
  return sel;
}

std::int16_t DO_OPTIONS(const OPTREC* table, std::int16_t start, std::int16_t help) {
  // Esc is the only key stored here, so after a return of -1 a 0 in ICHAR means an empty table.
  ICHAR = 0;
  std::int16_t sel = start;
  if (DSP_OPT(table, sel) < 0) return -1;
  for (;;) {
    KEYS_W(kLegend);
    const std::int16_t key = upper_key(INCHAR());
    // Triggers are tried before the command keys, so a choice whose trigger is "?" takes that key
    // from help. Of two equal triggers the earlier choice wins.
    for (std::int16_t i = 0; table[i].text != nullptr; ++i) {
      std::int16_t position = 0;
      const char trigger = KEYTRIG(table[i].text, position);
      // Characters 128-255 arrive as negative key codes, so the trigger is compared as a signed
      // value.
      if (trigger != 0 && static_cast<signed char>(trigger) == key) return choose(table, i);
    }
    switch (key) {
      case screen::key_code::down:
      case screen::key_code::right:
      case ' ':
        ++sel;
        DSP_OPT(table, sel);
        break;
      case screen::key_code::up:
      case screen::key_code::left:
      case screen::key_code::tab:
        --sel;
        DSP_OPT(table, sel);
        break;
      case screen::key_code::f1:
      case '?':
        HELP_MSG(help);
        break;
      case screen::key_code::esc:
        ICHAR = screen::key_code::esc;
        return -1;
      case screen::key_code::enter:
        // DSP_OPT has already brought `sel` into range, whatever `start` was.
        return choose(table, sel);
      default:
        break;
    }
  }
}

// The key loop of INPUT_W over a working copy of the value. Invariants of the
// copy while editing: its length n is at most the width, and the cursor
// position p is below the width and at most n.
#include "screen/widgets/field_entry.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "runtime/core/fixed_field.h"
#include "runtime/services/message_line.h"
#include "screen/core/drawing.h"
#include "screen/widgets/field_type.h"
#include "screen/widgets/help_request.h"
#include "screen/core/key_codes.h"
#include "screen/core/keyboard.h"
#include "screen/core/screen_state.h"
#include "screen/core/window_stack.h"

std::int16_t INSTOS = 1;
std::int16_t PAINTCHAR = '_';
std::int16_t PAINTATTR = screen::attribute::kNormal;
std::int16_t ICHAR = 0;

namespace screen {
namespace {

constexpr std::int16_t kLargestWidth = 80;
constexpr std::int16_t kEditCursor = 1;
constexpr std::int16_t kRestAttribute = attribute::kNormal;  // the blanks after a field's final value
constexpr std::int16_t kIgnoredKey = '%';   // can never be typed into a field

std::int16_t to16(std::size_t value) { return static_cast<std::int16_t>(value); }

// Printable characters: 32-127, and 128-255 (negative key codes) as the
// code page 437 characters they are.
bool is_typed_character(std::int16_t key) { return (key >= 32 && key <= 127) || key < 0; }

// At most `width` characters of the caller's value.
std::string read_value(const char* value, std::int16_t width) {
  return std::string(value, static_cast<std::size_t>(FSTRLEN(value, width)));
}

void store_value(char* value, const std::string& text, std::int16_t width, bool fixed_length) {
  if (fixed_length) {
    FCOPY(value, text.c_str(), width);
  } else {
    std::memcpy(value, text.c_str(), text.size() + 1);
  }
}

class FieldEditor {
 public:
  FieldEditor(const FieldPlace& place, std::string start) : place_(place), start_(std::move(start)) {}

  std::string& text() { return text_; }

  // The start of an editing pass: the cursor on the first cell, a number
  // field holding just "0" emptied, the text shown over the paint cells.
  void begin_pass(bool number) {
    p_ = 0;
    if (number && text_ == "0") text_.clear();
    show_with_paint();
  }

  // Reads keys until an exit key or Enter and returns it.
  std::int16_t edit(std::span<const std::int16_t> exit_keys) {
    for (;;) {
      CURSOR(kEditCursor);
      MOVETO_W(place_.row, column(p_));
      const std::int16_t key = INCHAR();
      if (key == kIgnoredKey) continue;
      if (is_exit_key(exit_keys, key) || key == key_code::enter) return key;
      if (is_typed_character(key)) {
        type(static_cast<char>(key));
      } else {
        act_on(key);
      }
    }
  }

 private:
  std::size_t width() const { return static_cast<std::size_t>(place_.width); }
  std::int16_t column(std::size_t position) const { return to16(static_cast<std::size_t>(place_.col) + position); }
  // Where End and a wrapping Left put the cursor: after the text, or on the
  // last cell of a full field.
  std::size_t end_position() const { return text_.size() == width() ? text_.size() - 1 : text_.size(); }

  void show_from(std::size_t from) {
    for (std::size_t i = from; i < text_.size(); ++i) {
      POKE_W(place_.row, column(i), place_.attr, static_cast<unsigned char>(text_[i]));
    }
  }
  void paint_cell(std::size_t position) {
    POKE_W(place_.row, column(position), PAINTATTR, static_cast<std::uint8_t>(PAINTCHAR));
  }
  void show_with_paint() {
    show_from(0);
    for (std::size_t i = text_.size(); i < width(); ++i) paint_cell(i);
  }

  void type(char c) {
    const bool insert = INSTOS != 0;
    if (insert && text_.size() >= width()) {
      DO_BELL();
      return;
    }
    if (insert) {
      text_.insert(p_, 1, c);
    } else if (p_ < text_.size()) {
      text_[p_] = c;
    } else {
      text_.push_back(c);
    }
    show_from(0);
    if (p_ + 1 < width()) ++p_;
  }

  void act_on(std::int16_t key) {
    switch (key) {
      case key_code::backspace:
        if (text_.empty()) return;
        if (p_ > 0) --p_;
        text_.erase(p_, 1);
        show_from(p_);
        paint_cell(text_.size());
        return;
      case key_code::del:
        if (text_.empty()) return;
        // After the text, the cursor takes the last character with it.
        if (p_ < text_.size()) {
          text_.erase(p_, 1);
        } else {
          text_.pop_back();
        }
        show_from(p_);
        if (p_ >= text_.size() && p_ > 0) --p_;
        paint_cell(text_.size());
        return;
      case key_code::left:
        if (text_.empty()) return;
        p_ = p_ == 0 ? end_position() : p_ - 1;
        return;
      case key_code::right:
        p_ = p_ + 1 >= text_.size() ? 0 : p_ + 1;
        return;
      case key_code::home:
        if (!text_.empty()) p_ = 0;
        return;
      case key_code::end:
        p_ = end_position();
        return;
      case key_code::up:  // the value as it was when the field was entered
        text_ = start_;
        p_ = 0;
        show_with_paint();
        return;
      case key_code::down:
        text_.clear();
        p_ = 0;
        show_with_paint();
        return;
      case key_code::ins:
        INSTOS = INSTOS == 0 ? 1 : 0;
        return;
      case key_code::f1:
        HELP_MSG(place_.help);
        FLUSHSCR();
        return;
      default:  // Tab, Esc, F2-F10, PgUp, PgDn... unless they are exit keys
        return;
    }
  }

  FieldPlace place_;
  std::string start_;  // the value as it was when the field was entered, for Up
  std::string text_ = start_;
  std::size_t p_ = 0;
};

}  // namespace

std::int16_t edit_field(const FieldPlace& requested, const char* type_string, char* value,
                        std::span<const std::int16_t> exit_keys) {
  FieldPlace place = requested;
  place.width = std::clamp<std::int16_t>(place.width, 1, kLargestWidth);
  const FieldType type = parse_field_type(type_string);
  if (type.empty_first) store_value(value, "", place.width, type.fixed_length);

  FieldEditor editor(place, read_value(value, place.width));
  const std::int16_t cursor_before = CURSOR(kEditCursor);
  for (;;) {
    editor.begin_pass(type.is_number());
    const std::int16_t key = editor.edit(exit_keys);
    if (is_exit_key(exit_keys, key)) {  // also Enter when the caller lists it
      ICHAR = key;
      break;
    }
    std::string& text = editor.text();
    if (type.is_number() && text.empty()) text.assign(1, '0');
    if (const char* refusal = check_field_text(type, text)) {
      ERRMSG("%s", refusal);
      continue;
    }
    ICHAR = 0;
    store_value(value, text, place.width, type.fixed_length);
    break;
  }

  if (type.default_answer != 0 && FSTRLEN(value, place.width) == 0) {
    store_value(value, std::string(1, type.default_answer), place.width, type.fixed_length);
  }
  const std::string final_value = read_value(value, place.width);
  FDISP_W(place.row, place.col, place.attr, place.width, final_value.c_str());
  REPHORIZ_W(place.row, to16(static_cast<std::size_t>(place.col) + final_value.size()), kRestAttribute,
             to16(static_cast<std::size_t>(place.width) - final_value.size()), ' ');
  CURSOR(cursor_before);
  return ICHAR;
}

}  // namespace screen

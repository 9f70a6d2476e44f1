/*
 * Runs a form by giving each visit to a field its own editor and feeding it keys until one leaves
 * the field. The editor turns a key into a change of the field's string or into a move, and the
 * outer loop picks the next field from that move. The string is edited in place and kept exactly
 * `width` characters long, which the cursor and scroll arithmetic rely on.
 */
#include "tagsheet/form.h"

#include <algorithm>
#include <cctype>

#include "platform/keys/key.h"

namespace tagsheet {
namespace {

constexpr std::uint8_t kFieldColours = 0x70;  // black on light grey, as fields stood out
constexpr char kEnter = '\r';
constexpr char kEscape = 27;
constexpr char kBackspace = 8;
constexpr char kTab = 9;

enum class Move { stay, next, previous, quit, input_ended };

// The casts matter: code page 437 characters above 127 can be negative as plain char, which would
// fail the comparison with 32 and is undefined for isdigit.
bool allowed(FormField::Picture picture, char c) {
  if (picture == FormField::Picture::digits) return std::isdigit(static_cast<unsigned char>(c)) != 0 || c == ' ';
  return static_cast<unsigned char>(c) >= 32;
}

char shaped(FormField::Picture picture, char c) {
  if (picture == FormField::Picture::upper) return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return c;
}

// The editing of one field: the cursor, the scroll offset, insert mode.
class FieldEditor {
 public:
  FieldEditor(CellScreen& screen, FormField& field, bool& inserting)
      : screen_(screen), field_(field), inserting_(inserting) {
    field_.value.resize(static_cast<std::size_t>(field_.width), ' ');
  }

  // Handles one key; how the form goes on.
  Move handle(const platform::Key& key) {
    switch (key.scan) {
      case platform::scan::left: return to(cursor_ - 1);
      case platform::scan::right: return to(cursor_ + 1);
      case platform::scan::home: return to(0);
      // Lands just after the last nonblank character: 6 for "BACKUP", but 10, the last cell, when
      // a field of 11 is full.
      case platform::scan::end: return to(static_cast<int>(field_text(field_).size()));
      case platform::scan::up: return Move::previous;
      case platform::scan::down: return Move::next;
      case platform::scan::insert: inserting_ = !inserting_; return Move::stay;
      case platform::scan::del: erase_at(cursor_); return Move::stay;
      default: break;
    }
    if (key.character == kEnter || key.character == kTab) return Move::next;
    if (key.character == kEscape) return Move::quit;
    if (key.character == kBackspace) {
      if (cursor_ > 0) erase_at(--cursor_);
      return Move::stay;
    }
    if (key.character != 0 && allowed(field_.picture, static_cast<char>(key.character))) {
      type(shaped(field_.picture, static_cast<char>(key.character)));
    }
    return Move::stay;
  }

  void show() {
    if (cursor_ < offset_) offset_ = cursor_;
    // With 10 columns shown and offset 0, a cursor at 10 makes the offset 1 and is drawn in the
    // tenth column.
    if (cursor_ >= offset_ + field_.shown) offset_ = cursor_ - field_.shown + 1;
    show_field(screen_, field_, offset_);
    screen_.move_cursor(field_.row, field_.column + cursor_ - offset_);
  }

 private:
  Move to(int position) {
    cursor_ = std::clamp(position, 0, field_.width - 1);
    return Move::stay;
  }

  // The blank added at the end keeps the length: erasing at 1 turns "ABCD" into "ACD ".
  void erase_at(int position) {
    std::string& value = field_.value;
    value.erase(static_cast<std::size_t>(position), 1);
    value.push_back(' ');
  }

  void type(char c) {
    std::string& value = field_.value;
    const auto at = static_cast<std::size_t>(cursor_);
    if (inserting_) {
      value.insert(at, 1, c);
      // Inserting X at 1 in "ABCD" gives "AXBC": the last character drops out to keep the width.
      value.pop_back();
    } else {
      value[at] = c;
    }
    to(cursor_ + 1);
  }

  CellScreen& screen_;
  FormField& field_;
  bool& inserting_;
  int cursor_ = 0;
  int offset_ = 0;
};

}  // namespace

std::string field_text(const FormField& field) {
  const std::size_t last = field.value.find_last_not_of(' ');
  return last == std::string::npos ? std::string() : field.value.substr(0, last + 1);
}

void show_field(CellScreen& screen, const FormField& field, int offset) {
  // `offset` must not pass the end of the value, or substr throws. A short rest is padded so that
  // it covers what was drawn there before.
  std::string shown = field.value.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(field.shown));
  shown.resize(static_cast<std::size_t>(field.shown), ' ');
  screen.say(field.row, field.column, shown, kFieldColours);
}

FormEnd edit_form(Session& session, std::vector<FormField*> fields) {
  for (FormField* field : fields) {
    field->value.resize(static_cast<std::size_t>(field->width), ' ');
    show_field(session.screen, *field);
  }
  // Lives outside the loop because each field gets a new editor: Ins pressed in one field still
  // holds in the next.
  bool inserting = false;
  std::size_t current = 0;
  while (current < fields.size()) {
    FormField& field = *fields[current];
    FieldEditor editor(session.screen, field, inserting);
    Move move = Move::stay;
    while (move == Move::stay) {
      editor.show();
      const std::optional<platform::Key> key = session.keys.wait_key();
      if (!key) return FormEnd::input_ended;
      move = editor.handle(*key);
      // Only a forward move runs the check; Up and Esc leave the field unchecked, and `continue`
      // lets the loop condition end the visit.
      if (move != Move::next || !field.check) continue;
      const Check checked = field.check(field);
      if (checked == Check::quit) return FormEnd::quit;
      if (checked == Check::stay) move = Move::stay;
    }
    // Draws from offset 0 again, so a value left while scrolled shows its beginning.
    show_field(session.screen, field);
    if (move == Move::quit) return FormEnd::quit;
    if (move == Move::previous) {
      if (current > 0) --current;
    } else {
      ++current;
    }
  }
  return FormEnd::done;
}

}  // namespace tagsheet

/*
 * Asks for a new volume label in a form of one field, and runs LABEL only when the answer is
 * neither empty nor the present label. The volume in the settings supplies the present label and
 * takes the new one, so later steps see the change.
 */
#include "tagsheet/label_change.h"

#include <string>

#include "platform/command/command_words.h"
#include "tagsheet/form.h"
#include "tagsheet/trimmed.h"

namespace tagsheet {
namespace {

constexpr int kLabelWidth = 11;
constexpr std::size_t kStartingWidth = 12;

// The label the disk has: the volume text, except DIR's words for none.
std::string current_label(const RunSettings& settings) {
  const std::string volume = trimmed(settings.volume);
  if (volume == kNoLabel) return {};
  return volume.substr(0, kStartingWidth);
}

void draw_question(CellScreen& screen, const std::string& label) {
  screen.clear_area(2, 1, 7, 77);
  screen.clear_area(9, 1, 23, 77);
  draw_screen_frame(screen);
  screen.say(9, 6, " The current disk label is: " + (label.size() < 2 ? std::string("none") : label));
  screen.say(11, 6, " If you would like to change/add it on the printout and on the DISK ");
  screen.say(12, 6, " then enter a new label, otherwise just tap ENTER for (N)o ");
  screen.say(10, 25, "  Label: ");
}

}  // namespace

StepEnd offer_label_change(Session& session) {
  CellScreen& screen = session.screen;
  const std::string label = current_label(session.settings);
  draw_question(screen, label);
  // The field starts at column 34, right after the nine characters of "  Label: " at 25. It is
  // filled with the present label, so tapping Enter at once normally gives the same text back.
  FormField field{10, 34, kLabelWidth, kLabelWidth, FormField::Picture::upper, label, {}};
  // Esc leaves the label as it is, as an empty answer does.
  const FormEnd end = edit_form(session, {&field});
  if (end == FormEnd::input_ended) return input_ended();
  const std::string wanted = end == FormEnd::done ? trimmed(field.value) : std::string();
  if (wanted.empty() || wanted == label) {
    screen.clear();
    return std::nullopt;
  }
  screen.move_cursor(14, 0);
  // Drive and label are quoted together, so a label with a blank in it, as in "A:BACKUP 1", stays
  // one argument.
  const int status = session.run_dos("LABEL " + platform::quoted_argument(session.settings.drive + wanted));
  session.settings.volume = wanted;
  if (status != 0) {
    screen.say(24, 20, " Tap a key to go on ");
    if (!session.wait_for_key()) return input_ended();
  }
  screen.clear();
  return std::nullopt;
}

}  // namespace tagsheet

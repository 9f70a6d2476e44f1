/*
 * Asks for the settings of one printout on a framed screen and stores the answers in the session.
 * run_menu resets some settings, draws the screen and builds a MenuForm, whose fields start from
 * the settings as they then stand. While the form is edited, a field's check may act at once: the
 * target's can run a wide DIR, and the destination's edits a second, smaller form and writes
 * eject, relabel and the file name straight into the settings. The other answers wait in the
 * fields until store copies them, which happens only when the form ends as done; the target is
 * then captured.
 */
#include "tagsheet/menu.h"

#include <string>

#include "platform/command/command_words.h"
#include "tagsheet/form.h"
#include "platform/keys/unicode_to_cp437.h"
#include "platform/video/cp437.h"
#include "tagsheet/listing_capture.h"
#include "tagsheet/trimmed.h"

namespace tagsheet {
namespace {

constexpr int kPromptColumn = 2;
constexpr int kFieldColumn = 44;  // after the 42 characters of each prompt
constexpr int kFirstQuestionRow = 4;
constexpr int kFirstHintRow = 9;
constexpr int kHintColumn = 18;
constexpr int kDestinationRow = 15;
constexpr int kTargetWidth = 80;
constexpr int kTargetShown = 20;
constexpr int kFileNameWidth = 70;
constexpr int kFileNameShown = 50;
constexpr int kHintStart = 2;

constexpr const char* kQuestions[] = {
    "                   Do a DIRectory? (Y/N): ",
    "               For what directory\\files?: ",
    "          How many columns of filenames?: ",
    "  Destination: (P)rinter/(S)creen/(F)ile: ",
};
constexpr const char* kHints[] = {
    "QUIT: X or X:   ",
    "4 columns matches a 3 1/2\" label or disk",
    "5 columns matches a normal 80 column monitor",
    "6 columns matches a 5 1/4\" disk full width",
    "9 columns matches a 8 1/2\" wide page.  ",
};

// A one-letter answer: X ends the program; only Y and N are taken.
Check yes_no(FormField& field) {
  // An empty value counts as a blank, which is no answer, so the field is asked again.
  const char answer = field.value.empty() ? ' ' : field.value[0];
  if (answer == 'X') return Check::quit;
  if (answer == 'Y' || answer == 'N') return Check::accept;
  return Check::stay;
}

FormField one_letter(int row, int column, char value) {
  return FormField{row, column, 1, 1, FormField::Picture::upper, std::string(1, value), yes_no};
}

// What is typed into a field is code page 437; a name of the Linux world
// is UTF-8, and back again to be shown in the field.
std::string linux_text(std::string_view typed) { return platform::utf8_text_of_cp437(trimmed(typed)); }
std::string field_text_of(std::string_view linux) { return platform::cp437_text_of(linux); }

void draw_menu(CellScreen& screen) {
  draw_screen_frame(screen);
  screen.say(2, 18, " For Diskette Labels and Directory Printouts. ", kTitleColours);
  int row = kFirstQuestionRow;
  for (const char* question : kQuestions) screen.say(row++, kPromptColumn, question);
  row = kFirstHintRow;
  for (const char* hint : kHints) screen.say(row++, kHintColumn, hint);
  screen.say(20, 15, " Try 'tagsheet -h' for command line help. ");
}

// The menu's fields and the checks that ask the further questions.
class MenuForm {
 public:
  // The fields hold copies of the settings, so a setting changed after this point does not show in
  // them. Two of the checks keep the address of this object, which must therefore stay in place
  // while the form is edited.
  explicit MenuForm(Session& session)
      : session_(session),
        preview_(one_letter(kFirstQuestionRow, kFieldColumn, 'N')),
        target_{kFirstQuestionRow + 1, kFieldColumn, kTargetWidth, kTargetShown, FormField::Picture::as_typed,
                field_text_of(session.settings.target), [this](FormField& field) { return show_preview(field); }},
        columns_{kFirstQuestionRow + 2, kFieldColumn, 2, 2, FormField::Picture::digits,
                 std::to_string(session.settings.columns), {}},
        dest_{kFirstQuestionRow + 3, kFieldColumn, 1, 1, FormField::Picture::upper,
              std::string(1, session.settings.dest), [this](FormField& field) { return ask_destination(field); }} {}

  FormEnd edit() { return edit_form(session_, {&preview_, &target_, &columns_, &dest_}); }

  // The answers into the settings.
  void store() const {
    RunSettings& settings = session_.settings;
    settings.preview = preview_.value[0];
    settings.target = linux_text(target_.value);
    const std::string columns = trimmed(columns_.value);
    // std::stoi throws on empty text, so an emptied field is read as 0 columns, which run_menu
    // takes as the wish to end.
    settings.columns = columns.empty() ? 0 : std::stoi(columns);
    settings.dest = dest_.value[0];
  }

 private:
  // With a preview asked for: the wide DIR of the target on a screen of its own.
  Check show_preview(FormField& field) {
    // The answer is read from the field itself: store has not run yet, and settings.preview still
    // holds the 'N' of the reset.
    if (preview_.value[0] != 'Y') return Check::accept;
    CellScreen& screen = session_.screen;
    // The DIR output overwrites the menu, so the picture is kept here and put back once a key has
    // come.
    const Picture before = screen.save();
    screen.clear();
    const std::string target = linux_text(field.value);
    session_.run_dos("DIR/W" + (target.empty() ? std::string() : " " + platform::quoted_argument(target)));
    screen.clear_area(24, 15, 24, 63);
    screen.say(24, 20, " Tap a key to go on ");
    const bool key = session_.wait_for_key();
    screen.clear();
    screen.restore(before);
    return key ? Check::accept : Check::quit;
  }

  Check ask_destination(FormField& field) {
    RunSettings& settings = session_.settings;
    switch (field.value[0]) {
      case 'P': return ask_printer_questions();
      case 'S':
        // An earlier pass through the printer questions may have left a 'Y' in either. With
        // relabel still 'Y', the main loop would offer a label change before a listing that goes
        // to the screen.
        settings.eject = settings.relabel = 'N';
        return Check::accept;
      case 'F':
        settings.eject = settings.relabel = 'N';
        return ask_file_name();
      default:
        field.value[0] = 'P';  // asked again, with the printer offered
        return Check::stay;
    }
  }

  Check ask_printer_questions() {
    RunSettings& settings = session_.settings;
    CellScreen& screen = session_.screen;
    screen.say(kDestinationRow, kPromptColumn, "        Eject after each printout? (Y/N): ");
    screen.say(kDestinationRow + 1, kPromptColumn, "Later change the disk/volume label?(Y/N): ");
    FormField eject = one_letter(kDestinationRow, kFieldColumn, settings.eject);
    FormField relabel = one_letter(kDestinationRow + 1, kFieldColumn, settings.relabel);
    // Both answers are copied only after the small form is done; leaving it early changes neither
    // setting and ends the whole menu.
    if (edit_form(session_, {&eject, &relabel}) != FormEnd::done) return Check::quit;
    settings.eject = eject.value[0];
    settings.relabel = relabel.value.find('Y') != std::string::npos ? 'Y' : 'N';
    return Check::accept;
  }

  Check ask_file_name() {
    RunSettings& settings = session_.settings;
    CellScreen& screen = session_.screen;
    // Blanks the hints and, if they were asked before, the printer questions on rows 15 and 16,
    // because the file name takes row 15. The four questions on rows 4 to 7 stay visible.
    screen.clear_area(kFirstHintRow, 1, 23, 77);
    screen.say(kDestinationRow, 5, "The file name: ");
    FormField name{kDestinationRow, 20, kFileNameWidth, kFileNameShown, FormField::Picture::as_typed,
                   field_text_of(settings.out_file), {}};
    // The hints start at column 2, so that the longer ends inside the frame.
    screen.say(kDestinationRow + 2, kHintStart,
               "Use PRN, LPT1, or LPT2 if it exists, to bypass the default printer set-up.");
    screen.say(kDestinationRow + 3, kHintStart, "Otherwise just enter a legitimate path and file name.");
    if (edit_form(session_, {&name}) != FormEnd::done) return Check::quit;
    settings.out_file = linux_text(name.value);
    return Check::accept;
  }

  Session& session_;
  FormField preview_;
  FormField target_;
  FormField columns_;
  FormField dest_;
};

}  // namespace

MenuEnd run_menu(Session& session) {
  RunSettings& settings = session.settings;
  // The reset has to come before MenuForm is built, since its constructor copies the target and
  // the columns into the fields. Destination and file name are left alone, so a later round offers
  // the previous ones.
  settings.relabel = 'N';
  settings.target = "A:";
  settings.eject = 'N';
  settings.columns = 3;
  settings.preview = 'N';
  draw_menu(session.screen);
  MenuForm form(session);
  if (form.edit() != FormEnd::done) return MenuEnd::quit;
  form.store();
  // The trimmed target must match as a whole: "X:" ends the menu, while "X:*.COM" is listed like
  // any other target.
  const bool x = settings.target == "X" || settings.target == "X:" || settings.target == "x" || settings.target == "x:";
  if (x || settings.columns == 0) return MenuEnd::quit;
  // The capture is made here, so MenuEnd::capture means it has already run and loading can follow.
  // Any end it returns becomes a quit.
  if (capture_directory(session)) return MenuEnd::quit;
  return MenuEnd::capture;
}

}  // namespace tagsheet

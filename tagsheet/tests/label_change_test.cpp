// The label change: the question, the picture turning letters into upper
// case, LABEL run for a new label, nothing for an empty or unchanged one.
#include "platform/testing/fixed_volumes.h"
#include "tagsheet/label_change.h"

#include <sys/sysmacros.h>

#include "platform/testing/test_files.h"
#include "tagsheet/tests/tagsheet_fixture.h"

namespace tagsheet::testing {
namespace {

// Adds a second session whose drive A: is a mounted volume, so that LABEL has a device to work on.
// It shares the screen, keyboard, table, printer and clock with the fixture's session_, but has
// its own interpreter and its own record of started processes.
class LabelChangeTest : public TagsheetTest {
 protected:
  // The drive setting and the volume entry must name the same path, disk_.path(): that is how a
  // label for A: ends up as a fatlabel run on /dev/sdb1.
  LabelChangeTest()
      : stick_dos_(stick_processes_,
                   platform::testing::settings_with(
                       {{"SUITE_DRIVE_A", disk_.path()}},
                       std::make_shared<platform::FixedVolumes>(
                           std::vector<platform::MountedVolume>{
                               {makedev(8, 17), "/dev/sdb1", disk_.path(), "vfat", "OLD", true}},
                           0))),
        stick_session_{RunSettings{}, screen_, keyboard_, stick_dos_, {}, table_, printer_, clock_, "", ""} {
    // load_listing sets the drive from the DIR output, but these tests load no listing, so it is
    // given by hand.
    stick_session_.settings.drive = "A:";
  }

  // Members are built in the order of declaration, and each of these is handed to the next one's
  // constructor, so the order must stay.
  platform::FakeProcesses stick_processes_;
  platform::CommandInterpreter stick_dos_;
  Session stick_session_;
};

TEST_F(LabelChangeTest, TheQuestionShowsTheCurrentLabel) {
  stick_session_.settings.volume = "BACKUP 1";
  std::string waiting;
  // The hook keeps the screen as it stands while a key is awaited; after the call the question may
  // already be cleared away.
  keys_.set_before_wait([&] { waiting = screen_text(); });
  type("\r");
  offer_label_change(stick_session_);
  EXPECT_NE(waiting.find("      The current disk label is: BACKUP 1"), std::string::npos) << waiting;
  EXPECT_NE(waiting.find("  Label: BACKUP 1"), std::string::npos) << waiting;
  EXPECT_NE(waiting.find(" If you would like to change/add it on the printout and on the DISK"), std::string::npos);
  EXPECT_NE(waiting.find(" then enter a new label, otherwise just tap ENTER for (N)o"), std::string::npos);
  EXPECT_TRUE(stick_processes_.runs().empty()) << "Enter on the label as it is changes nothing";
  EXPECT_EQ(stick_session_.settings.volume, "BACKUP 1");
}

TEST_F(LabelChangeTest, ANewLabelIsTypedInUpperCaseAndGivenToLabel) {
  // This is the text load_listing stores for a disk without a label. The question must show it as
  // "none".
  stick_session_.settings.volume = "no label";
  std::string waiting;
  keys_.set_before_wait([&] { waiting = row(9); });
  type("backup 2\r");
  offer_label_change(stick_session_);
  // The expected text is exactly 32 characters long, so the comparison stops right after "none".
  EXPECT_EQ(waiting.substr(6, 32), " The current disk label is: none") << "a disk without a label";
  EXPECT_EQ(stick_processes_.runs(),
            (std::vector<std::vector<std::string>>{{"fatlabel", "/dev/sdb1", "BACKUP 2"}}));
  EXPECT_EQ(stick_session_.settings.volume, "BACKUP 2");
  EXPECT_EQ(screen_text(), "");
}

// The field takes the eleven characters a label may have, all of them: a
// twelfth typed replaces the last.
TEST_F(LabelChangeTest, ALabelOfElevenCharactersIsGivenWhole) {
  stick_session_.settings.volume = "no label";
  // Twelve characters are typed: "eleven chrs" fills the field, then the x takes the place of the
  // s, which leaves ELEVEN CHRX.
  type("eleven chrsx\r");
  offer_label_change(stick_session_);
  EXPECT_EQ(stick_processes_.runs(),
            (std::vector<std::vector<std::string>>{{"fatlabel", "/dev/sdb1", "ELEVEN CHRX"}}));
  EXPECT_EQ(stick_session_.settings.volume, "ELEVEN CHRX");
}

TEST_F(LabelChangeTest, AnEmptyAnswerOrEscChangesNothing) {
  // The first answer deletes six times on a label of three letters, so the extra deletes must do
  // no harm, and then enters an empty field. The second is Esc alone.
  for (const char* keys : {"\x7f\x7f\x7f\x7f\x7f\x7f\r", "\x1b"}) {
    stick_session_.settings.volume = "OLD";
    // End puts the cursor behind the offered OLD, so that the deletes reach its letters.
    type("\x1bOF");  // End, then the keys
    type(keys);
    offer_label_change(stick_session_);
    EXPECT_TRUE(stick_processes_.runs().empty());
    EXPECT_EQ(stick_session_.settings.volume, "OLD");
  }
}

TEST_F(LabelChangeTest, ARefusedLabelIsShownUntilAKeyAndStillHeadsThePrintout) {
  session_.settings.drive = "A:";  // the fixture's drive A: is on no volume it knows
  session_.settings.volume = "OLD";
  std::string waiting;
  keys_.set_before_wait([&] { waiting = screen_text(); });
  // Three deletes clear OLD, and the blank after Enter answers the wait below the error message. A
  // hex escape swallows all hex digits after it, so a label starting with a to f could not
  // directly follow \x7f in the same literal.
  type("\x1bOF\x7f\x7f\x7fnew\r ");
  offer_label_change(session_);
  EXPECT_NE(waiting.find("Invalid drive specification"), std::string::npos) << waiting;
  EXPECT_NE(waiting.find(" Tap a key to go on "), std::string::npos) << waiting;
  // The setting takes the new label although the disk did not, since the printout's heading is
  // made from it.
  EXPECT_EQ(session_.settings.volume, "NEW");
  EXPECT_EQ(keys_.remaining(), 0u);
}

TEST_F(LabelChangeTest, TextThatWouldBeACommandIsOnlyALabel) {
  stick_session_.settings.volume = "OLD";
  // The final blank answers the wait that follows the refusal.
  type("\x1bOF\x7f\x7f\x7f$(ID)>X;Y\r ");
  offer_label_change(stick_session_);
  EXPECT_TRUE(stick_processes_.runs().empty()) << "LABEL refuses the characters; nothing else starts";
  type("\x1bOF\x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f`ID`\r");
  stick_session_.settings.volume = "OLD";
  offer_label_change(stick_session_);
  // The backquotes arrive unchanged, as one argument of their own behind the device.
  EXPECT_EQ(stick_processes_.runs(), (std::vector<std::vector<std::string>>{{"fatlabel", "/dev/sdb1", "`ID`"}}));
}

}  // namespace
}  // namespace tagsheet::testing

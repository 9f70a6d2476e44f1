// The directory printout from the command line over the ways it can go on
// a real machine: what cannot be listed (a drive letter that names no
// folder, a folder that is not there or may not be read) and what cannot
// take the printout (a printer command that fails, a file in a folder that
// is not there) end with exit status 1 and the reason; names that hold
// control characters or UTF-8, a long path, two folders that differ in case
// only and a link planted as a work file give the listing they should.
// Each case: its files, its command line, the exit status and message, and
// what the screen or the listing file shows.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/testing/test_files.h"
#include "tagsheet/main_loop.h"
#include "tagsheet/tests/tagsheet_fixture.h"

namespace tagsheet::testing {
namespace {

using platform::testing::read_file;

struct PrintoutCase {
  const char* name;
  std::function<void(TagsheetTest&)> arrange;  // the disk's files, a printer's failure
  std::string tail;                            // the command tail
  std::string target;                          // given after "--": taken as it is
  std::string keys;
  int exit_code;
  std::string message;
  // What the screen (at the listing's wait) or the listing file must hold.
  std::function<void(const std::string& shown, const std::string& listing)> check;
};

class PrintoutCases : public TagsheetTest, public ::testing::WithParamInterface<PrintoutCase> {
 public:
  void put(const std::string& path, const std::string& content = "x") const {
    std::filesystem::create_directories(std::filesystem::path(disk_ / path).parent_path());
    platform::testing::write_file(disk_ / path, content);
  }
  void fail_the_printer() { printer_.fail_next_open(platform::Error{ENOENT, "cannot start lp"}); }
  std::string on_disk(const std::string& name) const { return disk_ / name; }
  std::string at_work(const std::string& name) const { return work_ / name; }
  std::string outside() const { return work_.path() + "-outside"; }
};

// A folder whose name holds lines of a listing of its own.
const std::string kForged = "inj\nEVIL     EXE      1234   1-01-90   1:05a\n Volume in drive Q is HACKED";
const std::string kLongPath = "labels/2024/spring/a-folder-with-a-long-name/backups/disk-7";

const PrintoutCase kCases[] = {
    {"NothingMatches", [](TagsheetTest& t) { static_cast<PrintoutCases&>(t).put("ONE.TXT"); }, "-s a:*.xyz", "",
     "", 0, "tagsheet: no files to list in A:\\", nullptr},
    {"AnUnmappedDrive", nullptr, "-s q:", "", "", 1, "tagsheet: cannot list 'q:': Invalid drive specification",
     nullptr},
    {"AMissingFolder", nullptr, "-s a:nowhere\\*.*", "", "", 1,
     "tagsheet: cannot list 'a:nowhere\\*.*': Path not found", nullptr},
    {"AFolderThatMayNotBeRead",
     [](TagsheetTest& t) {
       static_cast<PrintoutCases&>(t).put("locked/ONE.TXT");
       ::chmod(static_cast<PrintoutCases&>(t).on_disk("locked").c_str(), 0);
     },
     "-s a:locked", "", "", 1, "", nullptr},
    {"APrinterCommandThatFails",
     [](TagsheetTest& t) {
       static_cast<PrintoutCases&>(t).put("ONE.TXT");
       static_cast<PrintoutCases&>(t).fail_the_printer();
     },
     "-p a:", "", "  ", 1, "tagsheet: cannot print to PRN: cannot start lp", nullptr},
    {"AFileInAMissingFolder", [](TagsheetTest& t) { static_cast<PrintoutCases&>(t).put("ONE.TXT"); },
     "-fnone/OUT.TXT a:", "", "", 1, "tagsheet: cannot write none/OUT.TXT: No such file or directory", nullptr},
    {"ANameThatHoldsListingLines", [](TagsheetTest& t) { static_cast<PrintoutCases&>(t).put(kForged + "/REAL.TXT"); },
     "-s", "a:" + kForged, " ", 0, "",
     [](const std::string& shown, const std::string&) {
       EXPECT_NE(shown.find("  Volume: no label   Dir: ...   1-01-90   1:05a? Volume in drive Q is HACKED\n"),
                 std::string::npos)
           << "the name is the heading's, its line ends shown as '?':\n" << shown;
       EXPECT_NE(shown.find(" REAL    .txt"), std::string::npos) << shown;
       EXPECT_EQ(shown.find("EVIL    .exe"), std::string::npos) << "no file of the name's making";
       EXPECT_EQ(shown.find("Volume: HACKED"), std::string::npos) << "nor its volume";
       EXPECT_NE(shown.find("1 files  as of"), std::string::npos) << shown;
     }},
    {"ABellInAPath", [](TagsheetTest& t) { static_cast<PrintoutCases&>(t).put("ring\a/ONE.TXT"); }, "-s",
     "a:ring\a", " ", 0, "",
     [](const std::string& shown, const std::string&) {
       EXPECT_NE(shown.find("Dir: A:\\ring?"), std::string::npos) << shown;
     }},
    {"FoldersThatDifferInCaseOnly",
     [](TagsheetTest& t) {
       static_cast<PrintoutCases&>(t).put("abc/LOWER.TXT");
       static_cast<PrintoutCases&>(t).put("ABC/UPPER.TXT");
     },
     "-s a:abc", "", " ", 0, "",
     [](const std::string& shown, const std::string&) {
       EXPECT_NE(shown.find(" LOWER   .txt"), std::string::npos) << shown;
       EXPECT_EQ(shown.find("UPPER"), std::string::npos) << shown;
     }},
    {"AUtf8FolderName", [](TagsheetTest& t) { static_cast<PrintoutCases&>(t).put("caf\xC3\xA9/ONE.TXT"); },
     "-flist.txt", "a:caf\xC3\xA9", "", 0, "",
     [](const std::string&, const std::string& listing) {
       EXPECT_NE(listing.find("Dir: A:\\caf\x82\r\n"), std::string::npos) << "code page 437, as the listing is";
     }},
    // "\xC3\x9F\xC3\xA9\xC3\xA8" is UTF-8 for three letters whose code page
    // 437 bytes E1 82 8A read as UTF-8 again would be one character the
    // code page lacks: the name is converted once, on the screen and in
    // the file alike.
    {"ANameWhoseCodePageBytesLookLikeUtf8OnTheScreen",
     [](TagsheetTest& t) { static_cast<PrintoutCases&>(t).put("\xC3\x9F\xC3\xA9\xC3\xA8/ONE.TXT"); }, "-s",
     "a:\xC3\x9F\xC3\xA9\xC3\xA8", " ", 0, "",
     [](const std::string& shown, const std::string&) {
       EXPECT_NE(shown.find("Dir: A:\\\xE1\x82\x8A\n"), std::string::npos) << shown;
     }},
    {"ANameWhoseCodePageBytesLookLikeUtf8InTheFile",
     [](TagsheetTest& t) { static_cast<PrintoutCases&>(t).put("\xC3\x9F\xC3\xA9\xC3\xA8/ONE.TXT"); },
     "-flist.txt", "a:\xC3\x9F\xC3\xA9\xC3\xA8", "", 0, "",
     [](const std::string&, const std::string& listing) {
       EXPECT_NE(listing.find("Dir: A:\\\xE1\x82\x8A\r\n"), std::string::npos) << listing;
     }},
    {"ALongPathKeepsItsEnd", [](TagsheetTest& t) { static_cast<PrintoutCases&>(t).put(kLongPath + "/ONE.TXT"); },
     "-flist.txt", "a:" + kLongPath, "", 0, "",
     [](const std::string&, const std::string& listing) {
       EXPECT_NE(listing.find("   Dir: ...spring\\a-folder-with-a-long-name\\backups\\disk-7\r\n"), std::string::npos)
           << listing;
     }},
    {"ALinkPlantedAsAWorkFile",
     [](TagsheetTest& t) {
       auto& c = static_cast<PrintoutCases&>(t);
       c.put("ONE.TXT");
       std::filesystem::create_directory(c.outside());
       for (const char* name : {"TMPDIR.$$$", "TMPDIR.DBF", "tmpdirx.tix"}) {
         std::filesystem::create_symlink(c.outside() + "/" + name, c.at_work(name));
       }
     },
     "-s a:", "", " ", 0, "",
     [](const std::string& shown, const std::string&) {
       EXPECT_NE(shown.find(" ONE     .txt"), std::string::npos) << shown;
     }},
};

TEST_P(PrintoutCases, EndWithTheirStatusAndShowWhatTheyShould) {
  const PrintoutCase& c = GetParam();
  if (std::string(c.name) == "AFolderThatMayNotBeRead" && ::geteuid() == 0) GTEST_SKIP() << "root reads any folder";
  if (c.arrange) c.arrange(*this);
  type(c.keys);
  std::string shown;
  keys_.set_before_wait([&] {
    if (shown.empty()) shown = screen_text();
  });
  const Ending ending = run_tagsheet(session_, c.tail, c.target);
  if (std::filesystem::exists(disk_ / "locked")) ::chmod((disk_ / "locked").c_str(), 0700);
  EXPECT_EQ(ending.exit_code, c.exit_code);
  if (!c.message.empty()) {
    EXPECT_EQ(ending.message, c.message);
  }
  if (c.exit_code != 0) {
    EXPECT_FALSE(ending.message.empty());
  } else {
    EXPECT_EQ(display_->bells(), 0) << "no bell from a name";
  }
  const std::string listing = std::filesystem::exists(work_ / "list.txt") ? read_file(work_ / "list.txt") : "";
  if (c.check) c.check(shown, listing);
  // The work files stay in the current directory, and go at the end.
  for (const auto& entry : std::filesystem::directory_iterator(work_.path())) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "list.txt") << name << " left";
  }
  if (std::filesystem::exists(outside())) {
    EXPECT_TRUE(std::filesystem::is_empty(outside())) << "written outside";
  }
  std::filesystem::remove_all(outside());
}

INSTANTIATE_TEST_SUITE_P(Printouts, PrintoutCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PrintoutCase>& info) { return info.param.name; });

}  // namespace
}  // namespace tagsheet::testing

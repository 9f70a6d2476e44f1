// The loading rules over the lines of a DIR listing: the fixture
// directory's golden DIR output, and single lines of each kind.
#include "tagsheet/listing_lines.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace tagsheet {
namespace {

using Kind = ListingLine::Kind;

// Binary mode keeps the carriage returns as they are in the file, on whatever platform the test
// runs. A file that cannot be opened gives an empty string, and the test then fails on its list of
// names.
std::string golden_dir_output() {
  std::ifstream in(std::string(PLATFORM_GOLDEN_DIR) + "/dir_drive_a.golden", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The lines go through read_listing_line one at a time, as a loader would feed them, and the
// results are gathered by kind. The names keep the order of the lines, and an entry without an
// extension still adds an element, an empty one.
TEST(ListingLines, TheDirOutputOfTheFixtureDirectory) {
  std::istringstream lines(golden_dir_output());
  std::string line;
  std::vector<std::string> names;
  std::string drive, volume, directory;
  int skipped = 0;
  while (std::getline(lines, line)) {
    // getline takes off the \n but leaves the \r of a DOS line end. It is removed here so that the
    // reader gets the bare line, as in the single-line cases below.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const ListingLine read = read_listing_line(line);
    switch (read.kind) {
      case Kind::entry: names.push_back(read.name); break;
      // One volume line carries two results, the drive and the label.
      case Kind::volume: drive = read.drive; volume = read.volume; break;
      case Kind::directory: directory = read.directory; break;
      case Kind::skipped: ++skipped; break;
    }
  }
  // COMMAND.COM, HELLO.C, README (no extension: an empty name), the long name;
  // OLD.BAK, SAVE.$$$, the subdirectory, two blank lines and the summary skipped.
  EXPECT_EQ(names, (std::vector<std::string>{"COMMAND .com", "HELLO   .c  ", "", "ALONGN~1.tex"}));
  EXPECT_EQ(drive, "A:");
  EXPECT_EQ(volume, "FIXTURE");
  EXPECT_EQ(directory, "A:\\");
  EXPECT_EQ(skipped, 6);
}

TEST(ListingLines, EachKindOfLine) {
  struct Case {
    const char* line;
    Kind kind;
    const char* value;  // the name, the volume or the directory
    const char* drive;
  };
  const Case cases[] = {
      {"COMMAND  COM    25307   3-17-87  12:00p", Kind::entry, "COMMAND .com", ""},
      {"HELLO    C        120   1-01-90   1:05a", Kind::entry, "HELLO   .c  ", ""},
      {"DISK     COM     1234   1-01-90   1:05a", Kind::entry, "DISK    .com", ""},
      {"README            300   4-10-91   7:21p", Kind::entry, "", ""},
      {"TMPDIR   DBF      610   1-01-90   1:05a", Kind::entry, "", ""},  // counted, not printed
      {"TMPDIRX  TIX     1024   1-01-90   1:05a", Kind::skipped, "", ""},
      {"TMPDIR   $$$        0   1-01-90   1:05a", Kind::skipped, "", ""},
      {"OLD      BAK       77  12-31-92  11:59p", Kind::skipped, "", ""},
      {"LINK     MAP       77  12-31-92  11:59p", Kind::skipped, "", ""},
      {"CMDS     HIS       77  12-31-92  11:59p", Kind::skipped, "", ""},
      {"UTIL         <DIR>      1-01-90   1:05a", Kind::skipped, "", ""},
      {"        7 File(s)   1234567 bytes free", Kind::skipped, "", ""},
      {"        7 file(s)      25427 bytes", Kind::skipped, "", ""},
      {"", Kind::skipped, "", ""},
      {"   ", Kind::skipped, "", ""},
      {" Volume in drive A is BACKUP 1", Kind::volume, "BACKUP 1", "A:"},
      {" Volume in drive B is ELEVEN CHRS", Kind::volume, "ELEVEN CHRS", "B:"},  // the longest label
      {" Volume in drive A has no label", Kind::volume, "no label", "A:"},
      {" Directory of  A:\\UTIL", Kind::directory, "A:\\UTIL", ""},
      // The path keeps its end, which names the folder: 50 characters at most.
      {" Directory of  /home/ann/disk-labels/a-very-long-folder-name", Kind::directory,
       "/home/ann/disk-labels/a-very-long-folder-name", ""},
      {" Directory of  /home/ann/disk-labels/2024/a-very-long-folder-name/backup", Kind::directory,
       "...disk-labels/2024/a-very-long-folder-name/backup", ""},
  };
  for (const Case& c : cases) {
    const ListingLine read = read_listing_line(c.line);
    EXPECT_EQ(read.kind, c.kind) << c.line;
    const std::string& value = c.kind == Kind::volume ? read.volume
                               : c.kind == Kind::directory ? read.directory
                                                           : read.name;
    EXPECT_EQ(value, c.value) << c.line;
    EXPECT_EQ(read.drive, c.drive) << c.line;
  }
}

}  // namespace
}  // namespace tagsheet

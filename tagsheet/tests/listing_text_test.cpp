// The printout's text: the heading, the names in columns, the footer where
// the last row leaves it (golden listings beside this test,
// UPDATE_GOLDEN=1 rewrites them), and the printer's bytes.
#include "tagsheet/listing_text.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace tagsheet {
namespace {

const platform::LocalTime kNow{2024, 3, 9, 6, 14, 5, 7, 0};

std::vector<std::string> names(int count) {
  const char* all[] = {"AUTOEXEC.bat", "COMMAND .com", "CONFIG  .sys", "DISK    .com",
                       "DISKCOPY.com", "HELLO   .c  ", "README  .txt", "ZEBRA   .doc"};
  std::vector<std::string> result;
  for (int i = 0; i < count; ++i) {
    std::string name = all[i];
    name.resize(60, ' ');
    result.push_back(name);
  }
  return result;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

std::string golden(const std::string& name, const std::string& seen) {
  const std::string path = std::string(TAGSHEET_TEST_SOURCE_DIR) + "/golden/" + name;
  if (std::getenv("UPDATE_GOLDEN") != nullptr) std::ofstream(path, std::ios::binary) << seen;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ListingText, SixAndSevenFilesInThreeColumns) {
  for (int count : {6, 7}) {
    const std::string seen = joined(listing_lines("BACKUP 1", "A:\\UTIL   ", names(count), 3, count, kNow));
    const std::string name = "listing_" + std::to_string(count) + "_in_3.golden";
    EXPECT_EQ(seen, golden(name, seen)) << name;
  }
  // The footer's place, spelled out: after a full last row it follows the blank
  // that starts the next one; after a part row it starts a line of its own.
  const std::vector<std::string> six = listing_lines("V", "D", names(6), 3, 6, kNow);
  EXPECT_EQ(six.back(), " 6 files  as of 14:05:07, 03/09/24");
  const std::vector<std::string> seven = listing_lines("V", "D", names(7), 3, 7, kNow);
  EXPECT_EQ(seven[seven.size() - 2], " README  .txt   ");
  EXPECT_EQ(seven.back(), "  7 files  as of 14:05:07, 03/09/24");
}

TEST(ListingText, EmptyNamesAreCountedButNotPrinted) {
  std::vector<std::string> list = names(2);
  list.insert(list.begin() + 1, std::string(60, ' '));
  const std::vector<std::string> lines = listing_lines("no label", "A:\\", list, 5, 3, kNow);
  EXPECT_EQ(lines, (std::vector<std::string>{"", "  Volume: no label   Dir: A:\\",
                                             " AUTOEXEC.bat   COMMAND .com   ", "  3 files  as of 14:05:07, 03/09/24"}));
}

TEST(ListingText, PrinterBytesWithMarginCodesAndFormFeed) {
  const std::vector<std::string> lines = {"", "  Volume: X   Dir: A:\\", " A       .txt   ", "  1 files"};
  const std::string set_up("\x1b@\x1bS1\x0f\x1b" "1\x1b" "CB", 11);
  EXPECT_EQ(epson_set_up(), set_up);
  EXPECT_EQ(epson_reset(), "\x1b@");
  EXPECT_EQ(eject_bytes(), "\r\x0c");

  const std::string body = "     \r\n       Volume: X   Dir: A:\\\r\n      A       .txt   \r\n       1 files\r\n";
  EXPECT_EQ(printer_bytes(lines, 5, true, true), set_up + body + "\x1b@" + "\r\x0c");
  EXPECT_EQ(printer_bytes(lines, 5, false, false), body);
  EXPECT_EQ(printer_bytes(lines, 0, false, true), "\r\n  Volume: X   Dir: A:\\\r\n A       .txt   \r\n  1 files\r\n\r\x0c");
}

}  // namespace
}  // namespace tagsheet

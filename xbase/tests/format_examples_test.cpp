// The hex examples of the format pages (docs/formats/dbf.md and ntx.md) are
// the bytes the kit writes: the example table is made here as the pages
// describe it, and every byte a page shows is compared with the file.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/fake_clock.h"
#include "xbase/table/table.h"
#include "xbase/testing/test_support.h"

namespace xbase {
namespace {

// One line of a page's hex example: where it starts and the bytes shown.
struct HexLine {
  std::size_t offset = 0;
  std::vector<std::uint8_t> bytes;
};

// The lines of the first fenced block under "## Hex example" of the page.
std::vector<HexLine> hex_example(const std::string& page) {
  std::ifstream in(std::string(SUITE_SOURCE_DIR) + "/docs/formats/" + page);
  EXPECT_TRUE(in.is_open()) << page;
  std::vector<HexLine> lines;
  bool in_section = false, in_block = false;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("## ")) in_section = line == "## Hex example";
    if (!in_section) continue;
    if (line.starts_with("```")) {
      if (in_block) break;
      in_block = true;
      continue;
    }
    if (!in_block) continue;
    const std::size_t colon = line.find(": ");
    if (colon == std::string::npos) continue;
    HexLine hex;
    hex.offset = std::stoul(line.substr(0, colon), nullptr, 16);
    // The bytes stand in groups of two after the colon, up to the two
    // blanks before the comment.
    std::string groups = line.substr(colon + 2);
    groups = groups.substr(0, groups.find("  "));
    std::istringstream words(groups);
    for (std::string word; words >> word;) {
      for (std::size_t at = 0; at + 1 < word.size(); at += 2)
        hex.bytes.push_back(static_cast<std::uint8_t>(std::stoul(word.substr(at, 2), nullptr, 16)));
    }
    lines.push_back(hex);
  }
  EXPECT_FALSE(lines.empty()) << page << " shows no hex example";
  return lines;
}

void expect_shown_bytes(const std::string& page, const std::vector<std::uint8_t>& file) {
  for (const HexLine& line : hex_example(page)) {
    ASSERT_LE(line.offset + line.bytes.size(), file.size()) << page << " at " << std::hex << line.offset;
    for (std::size_t i = 0; i < line.bytes.size(); ++i) {
      EXPECT_EQ(file[line.offset + i], line.bytes[i])
          << page << ": byte " << std::hex << line.offset + i;
    }
  }
}

// The example of both pages: NUMBER N 3 0 and NAME C 10, the records
// (5, "Bread") and (-12, "Apple Pie"), written for one program alone on
// 2026-12-22, and an index on NUMBER.
TEST(FormatExamples, ThePagesShowTheBytesTheKitWrites) {
  test::TempDir dir;
  const platform::FakeClock clock(platform::LocalTime{2026, 12, 22, 2, 10, 0, 0, 0});
  const std::vector<FieldSpec> fields = {{"NUMBER", 'N', 3, 0}, {"NAME", 'C', 10, 0}};
  std::unique_ptr<Table> table;
  TableOptions options;
  options.sharing = Sharing::kExclusive;
  options.clock = &clock;
  ASSERT_TRUE(Table::create(dir.path("EXAMPLE.DBF"), fields, false, options, &table).ok());
  const std::string records = std::string(" ") + "  5" + "Bread     " + " " + "-12" + "Apple Pie ";
  ASSERT_TRUE(table->append_records({reinterpret_cast<const std::uint8_t*>(records.data()), records.size()}, 2).ok());
  int number = 0;
  ASSERT_TRUE(table->create_index(dir.path("EXAMPLE.NTX"), "NUMBER", false, &number).ok());
  ASSERT_TRUE(table->close().ok());

  expect_shown_bytes("dbf.md", test::read_file(dir.path("EXAMPLE.DBF")));
  expect_shown_bytes("ntx.md", test::read_file(dir.path("EXAMPLE.NTX")));
}

}  // namespace
}  // namespace xbase

/*
 * Checks the fixed-width text form of a node header in both directions, and the 6-byte binary
 * records of the index. Header tests turn a string into HeaderText, pass it to decode_header or
 * encode_header, and compare fields or characters. The index tests compare raw bytes built by the
 * pair helpers, so a change of byte order or width shows up here. The last test fixes the layout
 * of one whole pair.
 */
#include "help/store/help_format.h"

#include <gtest/gtest.h>

#include <string>

#include "pair_bytes.h"

namespace help::testing {
namespace {

using format::decode_header;
using format::encode_header;
using format::HeaderText;

// Takes at most as many characters as HeaderText holds, since std::copy has no bound of its own.
// Places not given stay '0', so 13 field digits make a complete header.
HeaderText header_text(const std::string& characters) {
  HeaderText text;
  text.fill('0');
  std::copy(characters.begin(), characters.end(), text.begin());
  return text;
}

std::string as_string(const HeaderText& text) { return std::string(text.begin(), text.end()); }

TEST(HelpFormat, DefaultHeaderIsWrittenAsItsFortyCharacters) {
  EXPECT_EQ(as_string(encode_header(DEFAULT_HEADER)), kDefaultHeaderText);
  const HELP_HEADER read = decode_header(header_text("0c01500c01104"));
  EXPECT_EQ(read.row, 12);
  EXPECT_EQ(read.col, 1);
  EXPECT_EQ(read.width, 80);
  EXPECT_EQ(read.height, 12);
  EXPECT_EQ(read.box_style, 0);
  EXPECT_EQ(read.box_attr, 1);
  EXPECT_EQ(read.display_attr, 1);
  EXPECT_EQ(read.option_flag, 0);
  EXPECT_EQ(read.tab_setting, 4);
}

TEST(HelpFormat, EveryFieldGoesIntoItsOwnPlacesWithLeadingZeros) {
  // Two digits each for the first four fields, then one each for the other five: ff 03 10 c8, then
  // f 7 a 1 8. That is 13 digits, and 27 zeros fill up the 40.
  const HELP_HEADER header{255, 3, 16, 200, 15, 7, 10, 1, 8};
  EXPECT_EQ(as_string(encode_header(header)), "ff0310c8f7a18" + std::string(27, '0'));
  const HELP_HEADER read = decode_header(encode_header(header));
  EXPECT_EQ(read.row, 255);
  EXPECT_EQ(read.height, 200);
  EXPECT_EQ(read.display_attr, 10);
  EXPECT_EQ(read.tab_setting, 8);
}

TEST(HelpFormat, UpperCaseLettersAreNotReadAsHexadecimalDigits) {
  // "0C" reads as 0 x 16 + ('C' - 48) = 19, not 12.
  const HELP_HEADER upper = decode_header(header_text("0C01500C01104"));
  const HELP_HEADER lower = decode_header(header_text("0c01500c01104"));
  EXPECT_EQ(upper.row, 19);
  // 19 is wrong for the digit but still within 0-255, so decoding keeps it instead of falling back
  // to the default 12.
  EXPECT_EQ(upper.height, 19);
  EXPECT_NE(upper.row, lower.row);
  EXPECT_EQ(upper.width, lower.width);
  EXPECT_EQ(format::get_hex("C", 1), 19);
  EXPECT_EQ(format::get_hex("1F", 2), 16 + 22);
  EXPECT_EQ(format::get_hex("ff", 2), 255);
}

TEST(HelpFormat, AFieldReadOutsideItsRangeTakesTheDefaultValue) {
  struct Case {
    std::string characters;
    // A pointer to member lets one loop check a different field in each row.
    std::int16_t HELP_HEADER::*field;
    std::int16_t expected;
  };
  const Case cases[] = {
      {"zz01500c01104", &HELP_HEADER::row, 12},           // 74 x 16 + 74: no two digits give it
      {"  01500c01104", &HELP_HEADER::row, 12},           // blanks read below zero
      {"0c01500c0C104", &HELP_HEADER::box_attr, 1},       // 'C' is 19 in one digit
      {"0c01500c011g4", &HELP_HEADER::option_flag, 0},    // 'g' is 55
      {"0c01500c0110\xff", &HELP_HEADER::tab_setting, 4},  // any byte at all
      {"0c01500c01104", &HELP_HEADER::tab_setting, 4},
      {"0c01500cf1104", &HELP_HEADER::box_style, 15},     // in range: kept
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decode_header(header_text(c.characters)).*c.field, c.expected) << c.characters;
  }
  // The same characters decode without any sign of trouble, because the default replaces the bad
  // field. This function is how a caller can tell.
  EXPECT_FALSE(format::header_fields_in_range(header_text("0c01500c0C104")));
  EXPECT_TRUE(format::header_fields_in_range(header_text("0c01500c01104")));
}

TEST(HelpFormat, AValueTooLargeForItsDigitsKeepsToThem) {
  HELP_HEADER header = DEFAULT_HEADER;
  header.width = 0x1ab;  // three digits
  header.tab_setting = -1;
  const std::string text = as_string(encode_header(header));
  // Only the low digits are written: 0x1ab becomes "ab" and -1 becomes "f". The fields after them
  // keep their places.
  EXPECT_EQ(text.substr(0, 13), "0c01ab0c0110f");
  EXPECT_EQ(text.substr(13), std::string(27, '0'));
}

TEST(HelpFormat, IndexRecordsAreLittleEndian) {
  EXPECT_EQ(entry_record(0x00012345, 0x0103), std::string("\x45\x23\x01\x00\x03\x01", 6));
  EXPECT_EQ(count_record(41), std::string("\0\0\0\0\x29\0", 6));
  EXPECT_EQ(count_record(-1), std::string("\0\0\0\0\xff\xff", 6));
  // Number 1 is read from bytes 6-11, after record 0. The offset is unsigned, while the size is a
  // signed 16-bit value, so 0x8000 reads as -32768.
  const HELP_ENTRY entry = entry_in(std::string(6, '\0') + std::string("\xfe\xff\xff\xff\x00\x80", 6), 1);
  EXPECT_EQ(entry.offset, 0xfffffffeu);
  EXPECT_EQ(entry.size, -32768);
}

}  // namespace
}  // namespace help::testing

namespace help::testing {
namespace {

// The example pair of docs/formats/help-pair.md.
TEST(HelpFormat, TheDocumentedExamplePairHasTheseBytes) {
  const PairBytes pair = compact_pair({"one\r\n\f", kEmptyText});
  // (40 + 6) + (40 + 3) = 89. The index sizes count the text with its form feed but not the
  // 40-byte header, so entry 2 starts at 46 (0x2e) with size 3.
  EXPECT_EQ(pair.text.size(), 89u);
  EXPECT_EQ(pair.text.substr(40, 6), "one\r\n\f");
  EXPECT_EQ(pair.text.substr(46, 13), "0c01500c01104");
  EXPECT_EQ(pair.index, std::string("\0\0\0\0\0\0"
                                    "\0\0\0\0\x06\0"
                                    "\x2e\0\0\0\x03\0",
                                    18));
}

}  // namespace
}  // namespace help::testing

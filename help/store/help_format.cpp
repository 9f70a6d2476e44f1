/*
 * Converts node headers and index records between their stored bytes and their structs, and finds
 * where nodes end in a help text file. One table of fields drives the writing, reading and
 * checking of headers, so the three agree on each digit's place. The functions at the end work on
 * bytes already in memory: last_named_node picks the entry that lies furthest into the text file,
 * node_length measures a node from its size or its form feed, and nodes_from counts nodes by form
 * feeds alone.
 */
#include "help/store/help_format.h"

#include <algorithm>
#include <cstring>

namespace help::format {
namespace {

// One field of the node header: where its digits stand and how many.
struct HeaderField {
  int first;  // 0-based place of its first digit
  int digits;
  std::int16_t HELP_HEADER::*member;
};

// The places are part of the file format. The fields fill the first 13 characters of the header
// without gaps.
constexpr std::array<HeaderField, 9> kHeaderFields{{
    {0, 2, &HELP_HEADER::row},
    {2, 2, &HELP_HEADER::col},
    {4, 2, &HELP_HEADER::width},
    {6, 2, &HELP_HEADER::height},
    {8, 1, &HELP_HEADER::box_style},
    {9, 1, &HELP_HEADER::box_attr},
    {10, 1, &HELP_HEADER::display_attr},
    {11, 1, &HELP_HEADER::option_flag},
    {12, 1, &HELP_HEADER::tab_setting},
}};

// Each hex digit holds 4 bits: one digit reaches 15, two reach 255.
constexpr int largest_value(int digits) { return (1 << (4 * digits)) - 1; }

bool in_range(int value, const HeaderField& field) { return value >= 0 && value <= largest_value(field.digits); }

}  // namespace

// Writes the lowest digits and drops higher ones without notice: 300 is hex 12c, so two digits
// give "2c". The unsigned copy keeps the remainders from being negative.
void put_hex(int value, char* place, int digits) {
  constexpr char kDigits[] = "0123456789abcdef";
  auto rest = static_cast<unsigned>(value);
  for (int k = digits - 1; k >= 0; --k) {
    place[k] = kDigits[rest % 16];
    rest /= 16;
  }
}

// Does not check the characters: "3c" gives 3 * 16 + 12 = 60, but a blank counts as 32 - 48 = -16.
// The result can therefore be negative or too large, and callers test it against the field's
// range.
int get_hex(const char* place, int digits) {
  int value = 0;
  int weight = 1;
  for (int k = digits - 1; k >= 0; --k) {
    const int code = static_cast<unsigned char>(place[k]);
    const int digit = code >= 'a' && code <= 'f' ? code - 87 : code - 48;
    value += digit * weight;
    weight *= 16;
  }
  return value;
}

HeaderText encode_header(const HELP_HEADER& header) {
  HeaderText text;
  // Characters that belong to no field are stored as '0'.
  text.fill('0');
  for (const HeaderField& field : kHeaderFields) put_hex(header.*field.member, &text[field.first], field.digits);
  return text;
}

HELP_HEADER decode_header(const HeaderText& text) {
  HELP_HEADER header;
  for (const HeaderField& field : kHeaderFields) {
    const int value = get_hex(&text[field.first], field.digits);
    // The default replaces only the field that is out of range; the others keep what was read.
    header.*field.member = in_range(value, field) ? static_cast<std::int16_t>(value) : DEFAULT_HEADER.*field.member;
  }
  return header;
}

bool header_fields_in_range(const HeaderText& text) {
  for (const HeaderField& field : kHeaderFields) {
    if (!in_range(get_hex(&text[field.first], field.digits), field)) return false;
  }
  return true;
}

// Lowest byte first, whatever the machine's own order: offset 300 and size 3 become the bytes 44,
// 1, 0, 0, 3, 0.
IndexRecord encode_entry(const HELP_ENTRY& entry) {
  const auto size = static_cast<std::uint16_t>(entry.size);
  return {static_cast<std::uint8_t>(entry.offset),       static_cast<std::uint8_t>(entry.offset >> 8),
          static_cast<std::uint8_t>(entry.offset >> 16), static_cast<std::uint8_t>(entry.offset >> 24),
          static_cast<std::uint8_t>(size),               static_cast<std::uint8_t>(size >> 8)};
}

HELP_ENTRY decode_entry(const IndexRecord& record) {
  HELP_ENTRY entry;
  entry.offset = std::uint32_t{record[0]} | std::uint32_t{record[1]} << 8 | std::uint32_t{record[2]} << 16 |
                 std::uint32_t{record[3]} << 24;
  entry.size = static_cast<std::int16_t>(record[4] | record[5] << 8);
  return entry;
}

// The count of record 0 stands where other records have their size, so a count of -1 is stored as
// two bytes of 255.
IndexRecord encode_count(std::int16_t count) {
  HELP_ENTRY header_record;
  header_record.size = count;
  return encode_entry(header_record);
}

std::int16_t decode_count(const IndexRecord& record) { return decode_entry(record).size; }

std::optional<NamedNode> last_named_node(std::string_view index, std::uint64_t text_size) {
  // The division drops an incomplete record at the end; the 1 added is for record 0, which names
  // no node.
  const std::size_t records = std::min<std::size_t>(index.size() / kIndexRecordLength, kHighestHelpNumber + 1);
  std::optional<NamedNode> last;
  for (std::size_t n = 1; n < records; ++n) {
    IndexRecord record{};
    std::memcpy(record.data(), index.data() + n * kIndexRecordLength, kIndexRecordLength);
    const HELP_ENTRY entry = decode_entry(record);
    if (entry.offset >= text_size) continue;
    // A size that cannot be right becomes 0, which makes node_length look for the form feed
    // instead.
    const std::int16_t size = entry.size >= 1 && entry.size <= kLargestSize ? entry.size : 0;
    // Entries need not be in file order: offsets 0, 300 and 120 in a text file of 200 bytes give
    // 120. When two entries share an offset, the larger size wins.
    if (!last || entry.offset > last->offset) {
      last = NamedNode{entry.offset, size};
    } else if (entry.offset == last->offset) {
      last->size = std::max(last->size, size);
    }
  }
  return last;
}

std::uint64_t node_length(std::string_view node, std::int16_t size) {
  const std::uint64_t sized = kHeaderLength + static_cast<std::uint64_t>(size);
  // With size 3 and enough bytes the node is 43 long. A size that is missing or reaches past the
  // end is ignored in favour of the first form feed.
  if (size > 0 && sized <= node.size()) return sized;
  if (node.size() <= static_cast<std::size_t>(kHeaderLength)) return node.size();
  // The search starts behind the header, so a form feed byte inside a damaged header does not end
  // the node.
  const std::size_t form_feed = node.find(kFormFeed, kHeaderLength);
  return form_feed == std::string_view::npos ? node.size() : form_feed + 1;
}

std::size_t nodes_from(std::string_view text, std::uint64_t offset) {
  std::size_t nodes = 0;
  // Two nodes of 43 bytes from offset 0: the search starts at 40 and finds 42, then starts at 83
  // and finds 85, and the next start, 126, is past the end. The break skips the increment, so
  // bytes without a closing form feed are not counted.
  for (std::uint64_t at = offset + kHeaderLength; at < text.size(); ++nodes) {
    const std::size_t form_feed = text.find(kFormFeed, at);
    if (form_feed == std::string_view::npos) break;
    at = form_feed + 1 + kHeaderLength;
  }
  return nodes;
}

}  // namespace help::format

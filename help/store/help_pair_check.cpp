/*
 * Checks a help pair held in memory as two byte strings and returns its findings as sentences, an
 * empty list when there are none. check_pair looks at the index length and record 0, then at the
 * node behind each entry, and last at nodes that no entry reaches. check_compact_pair runs all
 * that first and then also wants a zero count and the nodes back to back in entry order. The
 * helpers share no state but the list of findings passed down to them, and a finding seldom stops
 * the checks that follow.
 */
#include "help/store/help_pair_check.h"

#include <cstdint>
#include <algorithm>
#include <cstring>

#include "help/store/help_format.h"

namespace help {
namespace {

using format::kHeaderLength;
using format::kIndexRecordLength;

// The copy is unchecked: n must be below whole_records(index).
format::IndexRecord record_at(std::string_view index, std::size_t n) {
  format::IndexRecord record{};
  std::memcpy(record.data(), index.data() + n * kIndexRecordLength, kIndexRecordLength);
  return record;
}

std::size_t whole_records(std::string_view index) { return index.size() / kIndexRecordLength; }

bool is_lower_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

std::string entry_name(std::size_t n) { return "entry " + std::to_string(n) + ": "; }

// Relies on check_entry having shown that the node lies inside the text; substr throws when the
// offset is past the end.
void check_header(std::string_view text, std::size_t n, std::uint32_t offset, std::vector<std::string>& findings) {
  const std::string_view header = text.substr(offset, kHeaderLength);
  for (std::size_t place = 0; place < header.size(); ++place) {
    const char c = header[place];
    const bool sound = place < format::kCodedLength ? is_lower_hex(c) : c == '0';
    if (sound) continue;
    findings.push_back(entry_name(n) + "header character " + std::to_string(place + 1) + " is byte " +
                       std::to_string(static_cast<unsigned char>(c)) +
                       (place < format::kCodedLength ? ", not a lower-case hexadecimal digit" : ", not the digit 0"));
    return;  // one finding per header is enough
  }
}

void check_entry(std::string_view text, std::size_t n, const HELP_ENTRY& entry, std::vector<std::string>& findings) {
  if (entry.size < 1 || entry.size > format::kLargestSize) {
    findings.push_back(entry_name(n) + "size " + std::to_string(entry.size) + " is not 1-8192");
    return;
  }
  // One past the node's last byte, in 64 bits so that a large offset cannot wrap. Offset 100 with
  // size 3 gives 143, and the form feed is expected at text[142].
  const std::uint64_t end = std::uint64_t{entry.offset} + kHeaderLength + static_cast<std::uint64_t>(entry.size);
  if (end > text.size()) {
    findings.push_back(entry_name(n) + "node at " + std::to_string(entry.offset) + " of " +
                       std::to_string(kHeaderLength + entry.size) + " bytes runs past the end of the text file (" +
                       std::to_string(text.size()) + " bytes)");
    return;
  }
  check_header(text, n, entry.offset, findings);
  if (text[end - 1] != format::kFormFeed) findings.push_back(entry_name(n) + "text does not end in a form feed");
}

// Whole nodes after the last node the index names: texts the index lost.
void check_unnamed_nodes(std::string_view text, std::string_view index, std::vector<std::string>& findings) {
  // Stays 0 when no entry points into the text, so that every node in it counts as unnamed.
  std::uint64_t end = 0;
  if (const auto last = format::last_named_node(index, text.size())) {
    end = last->offset + format::node_length(text.substr(last->offset), last->size);
  }
  const std::size_t unnamed = format::nodes_from(text, end);
  if (unnamed == 0) return;
  findings.push_back("text file: " + std::to_string(unnamed) + (unnamed == 1 ? " node" : " nodes") +
                     " from byte " + std::to_string(end) + " on that the index does not name");
}

}  // namespace

std::vector<std::string> check_pair(std::string_view text, std::string_view index) {
  std::vector<std::string> findings;
  if (index.size() % kIndexRecordLength != 0) {
    findings.push_back("index: " + std::to_string(index.size()) + " bytes, not a whole number of 6-byte records");
  }
  // Without record 0 there is nothing to decode, and the unsigned subtraction for `entries` below
  // would wrap to a huge number.
  if (whole_records(index) == 0) {
    findings.push_back("index: no record 0");
    return findings;
  }
  const format::IndexRecord first = record_at(index, 0);
  if (first[0] != 0 || first[1] != 0 || first[2] != 0 || first[3] != 0) {
    findings.push_back("index: record 0 does not start with four zero bytes");
  }
  const std::int16_t count = format::decode_count(first);
  if (count < 0) findings.push_back("index: free-space count " + std::to_string(count) + " is negative");
  const std::size_t entries = whole_records(index) - 1;
  if (entries > format::kHighestHelpNumber) {
    findings.push_back("index: " + std::to_string(entries) + " entries, more than 10922");
  }
  for (std::size_t n = 1; n <= entries; ++n) check_entry(text, n, format::decode_entry(record_at(index, n)), findings);
  check_unnamed_nodes(text, index, findings);
  return findings;
}

std::vector<std::string> check_compact_pair(std::string_view text, std::string_view index) {
  std::vector<std::string> findings = check_pair(text, index);
  // check_pair has already reported the missing record 0.
  if (whole_records(index) == 0) return findings;
  const std::int16_t count = format::decode_count(record_at(index, 0));
  if (count != 0) findings.push_back("index: free-space count " + std::to_string(count) + ", not 0");
  std::uint64_t expected = 0;
  for (std::size_t n = 1; n < whole_records(index); ++n) {
    const HELP_ENTRY entry = format::decode_entry(record_at(index, n));
    if (entry.offset != expected) {
      findings.push_back(entry_name(n) + "node at " + std::to_string(entry.offset) + ", not at " +
                         std::to_string(expected));
    }
    // Continues from where this node really stands, so one gap gives one finding and not one for
    // each later entry. Sizes 3 and 10 put the nodes at 0 and 43 and the end at 93; a negative
    // size counts as 0.
    expected = std::uint64_t{entry.offset} + kHeaderLength + static_cast<std::uint64_t>(std::max<int>(entry.size, 0));
  }
  // With no entries the expected end is 0, so the text file must be empty.
  if (text.size() != expected) {
    findings.push_back("text file: " + std::to_string(text.size()) + " bytes, the nodes end at " +
                       std::to_string(expected));
  }
  return findings;
}

}  // namespace help

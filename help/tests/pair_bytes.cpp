/*
 * Builds help pairs as bytes for the tests and reads their index records back, with the format
 * functions doing the coding both ways. Record 0 of an index holds the count, so text n has record
 * n.
 */
#include "pair_bytes.h"

#include "help/store/help_format.h"

namespace help::testing {

const std::string kDefaultHeaderText = "0c01500c01104" + std::string(27, '0');
const std::string kEmptyText = "\r\n\f";

std::string entry_record(std::uint32_t offset, std::int16_t size) {
  const format::IndexRecord record = format::encode_entry(HELP_ENTRY{offset, size});
  return std::string(record.begin(), record.end());
}

std::string count_record(std::int16_t count) {
  const format::IndexRecord record = format::encode_count(count);
  return std::string(record.begin(), record.end());
}

PairBytes compact_pair(const std::vector<std::string>& texts, std::int16_t count) {
  PairBytes pair;
  pair.index = count_record(count);
  for (const std::string& text : texts) {
    // The offset is taken before the node is appended, so it points at the header, and the size
    // leaves the header out. After a first text of 12 bytes the second entry starts at 40 + 12 =
    // 52.
    pair.index += entry_record(static_cast<std::uint32_t>(pair.text.size()), static_cast<std::int16_t>(text.size()));
    pair.text += kDefaultHeaderText + text;
  }
  return pair;
}

HELP_ENTRY entry_in(const std::string& index, int n) {
  format::IndexRecord record{};
  // A record cut short is filled with zeros; an n beyond the end of the bytes makes substr throw.
  const std::string bytes = index.substr(static_cast<std::size_t>(n) * record.size(), record.size());
  for (std::size_t i = 0; i < bytes.size() && i < record.size(); ++i) record[i] = static_cast<unsigned char>(bytes[i]);
  return format::decode_entry(record);
}

std::int16_t count_in(const std::string& index) { return entry_in(index, 0).size; }

}  // namespace help::testing

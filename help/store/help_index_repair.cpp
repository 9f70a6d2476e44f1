// Mending an index that was cut short (a full disk, a copy that stopped, a
// crash between writing a node and its entry): its partial record goes, and
// the nodes after the last one it names are indexed again from the text
// file. The entries it still holds keep their numbers.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "help/store/help_format.h"
#include "help/store/help_pair.h"
#include "platform/files/file_system.h"
#include "runtime/services/record_files.h"

namespace help {
namespace {

using format::kIndexRecordLength;

// The most of an index that can name texts: record 0 and 10922 entries.
constexpr std::uint64_t kLongestIndex = std::uint64_t{kIndexRecordLength} * (format::kHighestHelpNumber + 1);

std::optional<std::uint64_t> size_of(platform::File& file) {
  std::uint64_t size = 0;
  if (!file.size(&size).ok()) return std::nullopt;
  return size;
}

// `count` bytes of the file from `offset`, or nothing when they cannot be read.
std::optional<std::string> bytes_at(platform::File& file, std::uint64_t offset, std::uint64_t count) {
  std::string bytes(count, '\0');
  std::size_t got = 0;
  const std::span buffer(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size());
  if (!file.read_at(offset, buffer, &got).ok() || got != count) return std::nullopt;
  return bytes;
}

}  // namespace

void mend_cut_index() {
  platform::File* index = runtime::record_file(open_pair.index);
  platform::File* text = runtime::record_file(open_pair.text);
  if (index == nullptr || text == nullptr || !open_pair.index_writable) return;
  const std::optional<std::uint64_t> index_size = size_of(*index);
  const std::optional<std::uint64_t> text_size = size_of(*text);
  if (!index_size || !text_size) return;
  const std::uint64_t whole = *index_size - *index_size % kIndexRecordLength;
  const std::optional<std::string> records = bytes_at(*index, 0, std::min(whole, kLongestIndex));
  if (!records) return;
  // The text file from the last node the index names on (all of it when
  // it names none): in a sound pair that node stands there alone.
  const std::optional<format::NamedNode> last = format::last_named_node(*records, *text_size);
  const std::uint64_t from = last ? last->offset : 0;
  const std::optional<std::string> tail = bytes_at(*text, from, *text_size - from);
  if (!tail) return;
  const std::uint64_t named_end = last ? format::node_length(*tail, last->size) : 0;
  const bool unnamed_nodes = format::nodes_from(*tail, named_end) > 0;
  if (whole != *index_size && !index->truncate(whole).ok()) return;
  const auto entries = static_cast<std::int32_t>(whole / kIndexRecordLength) - 1;
  if (unnamed_nodes) index_nodes_from(from + named_end, std::max(entries, 0));
}

}  // namespace help

// The numbers and codings of the help pair and the names of the editor's
// work files, shared by every part of the store that reads or writes them
// and by its checker (layout in docs/formats/help-pair.md). Pure code: no
// files, no screen.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "help/store/help_store.h"

namespace help::format {

inline constexpr int kHeaderLength = 40;      // characters of a node header
inline constexpr int kCodedLength = 13;       // of which the fields use the first 13
inline constexpr int kIndexRecordLength = 6;  // bytes of an index record
inline constexpr int kBufferSize = 8192;      // bytes of H_BUFFER
inline constexpr int kLongestText = 8191;     // text bytes before the form feed
inline constexpr int kLargestSize = kLongestText + 1;  // a longest text with its form feed
inline constexpr int kHighestHelpNumber = 10922;       // 6 x n stays below 65536
inline constexpr std::int16_t kCompactAbove = 40;      // a count above this starts compaction
inline constexpr char kFormFeed = '\f';    // ends every text
inline constexpr char kCtrlZ = 0x1A;

// The record length the help text file and the editor's work files are
// registered with when OPENF opens them. They are read and written as byte
// runs at offsets, never by record, so the record files never use it; one
// value serves them all.
inline constexpr std::int16_t kTextFileRecordLength = 40;

// The editor's work files in the current directory: the text as handed to the
// editor (and stored back by SAVE_EDIT), and the backup an editor may leave.
inline constexpr const char* kWorkFile = "prochelp.txt";
inline constexpr const char* kBackupFile = "prochelp.bak";

// The count in record 0 of a new index while compaction writes it: a new
// pair whose index still says this is incomplete.
inline constexpr std::int16_t kUnfinishedCount = -1;

using HeaderText = std::array<char, kHeaderLength>;
using IndexRecord = std::array<std::uint8_t, kIndexRecordLength>;

// Writes `value` as lower-case hexadecimal into the `digits` places at
// `place`, right-aligned with leading zeros. Only the lowest `digits` digits
// are kept (a value out of range cannot spill into the next field).
void put_hex(int value, char* place, int digits);

// Reads `digits` places at `place` from the right, each a digit of base 16:
// a-f count as 10-15, every other byte as its code minus 48 (so '0'-'9' are
// 0-9 and upper-case letters are not hexadecimal digits).
int get_hex(const char* place, int digits);

// The 40 characters of a header: the nine fields, then zeros.
HeaderText encode_header(const HELP_HEADER& header);

// The header of 40 characters: the nine fields read with get_hex; a field
// whose value lies outside its range takes DEFAULT_HEADER's value.
// Characters 14-40 are not looked at.
HELP_HEADER decode_header(const HeaderText& text);

// Whether every field of the text lies in its range when read (the text
// may still use other characters than lower-case digits).
bool header_fields_in_range(const HeaderText& text);

// Index records, little-endian: entry n is (offset low word, offset high
// word, size); record 0 is (0, 0, count).
IndexRecord encode_entry(const HELP_ENTRY& entry);
HELP_ENTRY decode_entry(const IndexRecord& record);
IndexRecord encode_count(std::int16_t count);
std::int16_t decode_count(const IndexRecord& record);

// The node of the greatest offset that an entry of the index (its bytes)
// names within a text file of `text_size` bytes, and the largest size of
// 1-8192 its entries give it (0 when none does). Nothing when no entry
// points into the file.
struct NamedNode {
  std::uint64_t offset = 0;
  std::int16_t size = 0;
};
std::optional<NamedNode> last_named_node(std::string_view index, std::uint64_t text_size);

// Where the node that starts `node` (the text file's bytes from that node
// on) ends: past its header and `size` bytes when the size is 1-8192 and
// fits, else past the first form feed after its header, else at the end.
std::uint64_t node_length(std::string_view node, std::int16_t size);

// The number of nodes from the node at `offset` of `text` on, as a rebuild
// counts them: each a 40-byte header and a text ended by a form feed.
// Every node the store appends gets its entry, so whole nodes after the
// last named node are texts an index cut short lost.
std::size_t nodes_from(std::string_view text, std::uint64_t offset);

}  // namespace help::format

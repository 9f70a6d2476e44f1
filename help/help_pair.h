// Inside the store: the open pair, and the index and node operations on
// explicit handles, so that the store's own operations and compaction (which
// reads one pair while it writes another) share them. Every failure is shown
// on the message line with the store's messages before the call returns.
#pragma once

#include <cstdint>

#include "help/help_pair_names.h"
#include "help/help_store.h"

namespace help {

// The handles of the open pair; -1 when closed.
struct OpenPair {
  std::int16_t text = -1;
  std::int16_t index = -1;
};
extern OpenPair open_pair;

// The size of the open file of `handle`, or -1 (no message; fsize shows one).
std::int64_t file_size(std::int16_t handle);

// Index records (record files, record length 6).
std::int32_t entry_count(std::int16_t index);  // whole records after record 0, or -1
bool read_entry(std::int16_t index, std::int16_t n, HELP_ENTRY& entry);
void write_entry(std::int16_t index, std::int16_t n, const HELP_ENTRY& entry);  // n outside 1-10922: nothing
std::int16_t read_count(std::int16_t index);  // 0 when closed or without record 0
void write_count(std::int16_t index, std::int16_t count);

// Nodes of a help text file.
bool read_header(std::int16_t text, const HELP_ENTRY& entry, HELP_HEADER& header);
bool write_header(std::int16_t text, const HELP_ENTRY& entry, const HELP_HEADER& header);
bool read_text(std::int16_t text, HELP_ENTRY& entry, char* buffer);  // buffer of 8192 bytes
bool write_text(std::int16_t text, const HELP_ENTRY& entry, const char* buffer);

// Appends the node (header, then entry's size bytes of text) at the end of
// the text file, and only then writes entry n pointing at it; entry's offset
// is set to where the node went. When the node cannot be written whole the
// file is cut back to its old end and entry n is left as it was.
bool append_node(std::int16_t text, std::int16_t index, std::int16_t n, HELP_ENTRY& entry,
                 const HELP_HEADER& header, const char* buffer);

// Before a pair is opened: a compaction interrupted after its new pair was
// complete (the old index gone, a finished new index there) is finished;
// the files of any other interrupted compaction are removed.
void finish_interrupted_compaction(const PairNames& names);

}  // namespace help

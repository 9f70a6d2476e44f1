// Inside the store: the open pair, and the index and node operations on
// explicit handles, so that the store's own operations and compaction (which
// reads one pair while it writes another) share them. Every failure is shown
// on the message line with the store's messages before the call returns.
#pragma once

#include <cstdint>
#include <string>

#include "help/store/help_pair_names.h"
#include "help/store/help_store.h"

namespace help {

// The handles of the open pair; -1 when closed. A file that could be opened
// for reading only is read, never written: a read-only pair shows its texts
// and refuses every change.
struct OpenPair {
  std::int16_t text = -1;
  std::int16_t index = -1;
  bool text_writable = true;
  bool index_writable = true;
  std::string unwritable_name;  // the first file of the pair that opened for reading only
};
extern OpenPair open_pair;

// Opens an existing file of the pair for reading and writing, else a plain
// file of that name for reading only (*writable false then): the handle, or
// -1.
std::int16_t open_pair_file(const std::string& name, std::int16_t record_length, bool* writable);

// Mends an index cut short: one whose length is not a whole number of
// records, or beside a text file holding whole nodes after the last node it
// names. The partial record is dropped and those nodes get the numbers
// after the index's last entry, in file order, as a rebuild numbers them;
// the entries it holds stay. Nothing happens to a sound or unwritable index.
void mend_cut_index();

// Appends to the open index an entry for each node of the text file from
// the node at `node_offset` on, numbered after its first `entries` entries,
// with the "Building help index" window.
void index_nodes_from(std::uint64_t node_offset, std::int32_t entries);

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

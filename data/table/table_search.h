// The table access layer's reads for a search through every record: the
// records that hold some words (word_search.h), in the order of the data
// file, and the reading again of one of them by its record number.
#pragma once

#include <cstdint>
#include <functional>

#include "data/table/table_access.h"
#include "data/table/word_search.h"

namespace data {

// Gives each live record of table `handle` that holds every word of
// `words` in one of its character fields (those of the field table) to
// `found`, in the order of the data file: its record number, with the
// record in the caller's in-memory form in `record` (only its first
// `fields` fields of the field table when `fields` is given, the rest left
// as it was: a list of what was found needs few); `found` answers whether
// to go on. The records are looked at in runs of at most 256 KiB where
// they lie in the data file's view (read into a buffer where there is
// none), the table locked for the look at each (TBL_LCKREC, as every read
// locks it) and released before `found` sees the run's records, so that
// other programs wait at most one run's look. Memory: what a run's records
// found need, whatever the table's size. Returns 0 when every record was looked through (or
// `found` stopped), else the failure that ended the search (-1 after a
// message); an empty table finds nothing.
std::int16_t find_records(std::int16_t handle, const WordSearch& words, void* record,
                          const std::function<bool(std::int32_t record_number)>& found, int fields = kMaxFields);

// Reads record number `record_number` into `record` as the other reads of
// the layer do: the table locked and the lock left held for the caller to
// release (TBL_ULCKREC); the record is the one read last, which TBL_UPDREC
// writes over, and next and previous go on from it in the current index.
// -5 when the file has no such record or it is marked deleted (the
// caller's record then keeps its contents).
std::int16_t read_record_number(std::int16_t handle, std::int32_t record_number, void* record);

}  // namespace data

// The inner operations of the table access layer, shared by its files and
// open to its tests: the open-table list and the kit behind it, record
// conversion, key text, the lock, failure classification and the steps of
// opening.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "data/table/file_fields.h"
#include "data/table/table_access.h"
#include "platform/core/clock.h"
#include "xbase/table/kit.h"

// Classifies the kit's failure `error` on table `handle` (see TableResult).
// Unknown numbers show "Database Error %d, %s, %s" with the number, the
// table name and `tag`, and give -1.
std::int16_t TBL_ERROR(std::int16_t handle, int error, const char* tag);
// The same for a failure of the kit's table itself, which the kit's last
// status does not hold: the reason told is the failure's own.
std::int16_t TBL_ERROR(std::int16_t handle, const xbase::Status& failure, const char* tag);

// The in-memory record into the kit's record buffer, from position 1 (behind
// the deletion flag), and back. TBL_UNPACK clears the whole record first.
std::int16_t TBL_PACK(std::int16_t handle, const void* record);
std::int16_t TBL_UNPACK(std::int16_t handle, void* record);

// The key text of `record` for the table's current index, written into
// `key` (kKeyTextSize bytes, blank-filled first); returns its length.
std::int16_t TBL_KEY(std::int16_t handle, const void* record, char* key);

// The record the kit has loaded: kTblOk live, kRecordDeleted marked deleted;
// without one, the classification of the kit's last failure with "GETREC".
std::int16_t TBL_GETREC(std::int16_t handle);

// Locks the table (record 1 of its data file), retrying for about two
// seconds while another program holds it; then shows "Required record
// locked, timeout exceeded" and gives -1. -5 when the file has no record 1.
std::int16_t TBL_LCKREC(std::int16_t handle);

// The steps of TBL_OPEN.
std::int16_t TBL_CREATE(std::int16_t handle, const TBL_KEYSEG* keys, std::int16_t mode);
std::int16_t TBL_LNGCHK(std::int16_t handle, const TBL_KEYSEG* keys);
std::int16_t TBL_IXCRTE(std::int16_t handle, const TBL_KEYSEG* keys);  // number created, or -1
std::int16_t TBL_IXOPEN(std::int16_t handle, const TBL_KEYSEG* keys);  // number opened, or -1

namespace data {

// TBL_GETREC's answer for a record marked deleted.
inline constexpr std::int16_t kRecordDeleted = 1;

// What TBL_UNPACK does, from a file record other than the kit's buffer
// (its deletion flag at file_record[0]); with fewer `fields` than the
// field table has, only those first fields are filled in and the rest of
// `record` is left as it was.
void unpack_record(const TBL_SLOT& slot, const std::uint8_t* file_record, void* record, int fields);

// The entry of an open table; nullptr for a handle outside 0-17 or free.
TBL_SLOT* open_table(std::int16_t handle);

// The open-table list, cleared on first use.
std::span<TBL_SLOT, kMaxOpenTables> open_table_list();

// The kit every table is opened in (shared with other programs).
xbase::Kit& kit();

// Scratch for next and previous: at least as long as the longest record of
// an open table, so that moving allocates nothing.
std::uint8_t* work_area();
void reserve_work_area(std::size_t bytes);

// "RECIPES", 2 -> "RECIPES2.NTX": 7 characters of the table name, the
// index's digit, ".NTX".
std::string index_file_name(const char* table_name, int index);

// The key expression of the key starting at keys[0]: the upper-cased names
// of the first fields at the segments' offsets, joined with "+".
std::string key_expression(const TBL_SLOT& slot, const TBL_KEYSEG* keys);

// Number text as a numeric field stores it: right-aligned in `width` with
// `decimals`, or '*' in every position when the value does not fit.
void format_numeric(double value, int width, int decimals, char* out);

// The first field of the table at `offset` in the record; nullptr when none.
const TBL_FIELD* field_at(const TBL_SLOT& slot, int offset);

// The Linux path of a DOS-style file name (an existing file whatever its case).
std::string file_path(const std::string& name);

// Closes every table in the kit and frees every entry (tests).
void forget_open_tables();

}  // namespace data

// The table access layer: the one door of the programs to the database kit.
// A program describes its in-memory record (a table of TBL_FIELD) and its
// keys (a list of TBL_KEYSEG); from then on it reads and writes whole
// records in that form, in the order of any of the table's indexes.
//
// Every operation returns 0 for success or one of the negative result codes
// below. -1 means the user has already seen a message (ERRMSG); the other
// codes come without one, for the caller's status message. A table handle
// names an entry of the open-table list, 0 to 17.
#pragma once

#include <cstdint>

// One field of the in-memory record, in file order.
struct TBL_FIELD {
  const char* name;       // upper-cased for the file and key expressions
  std::int16_t type;      // data::FieldType
  std::int16_t length;    // bytes in the in-memory record
  std::int16_t width;     // width in the file (numeric types)
  std::int16_t decimals;  // decimals in the file (numeric types)
  std::int16_t offset;    // position in the in-memory record
};

// One key segment. Entries joined by `continuation` form one index (at most
// three segments; a numeric key has one); indexes count from 1 in list
// order, and the list ends with an entry whose offset is -1.
struct TBL_KEYSEG {
  std::int16_t offset;        // position of the segment's field in the record; -1 ends the list
  std::int16_t length;        // bytes of the segment
  std::int16_t reserved;      // not read
  std::int16_t numeric;       // data::KeyKind; the last segment's counts for the index
  std::int16_t continuation;  // non-zero: the next entry belongs to the same key
};

// One index of an open table.
struct TBL_INDEX {
  std::int16_t handle;   // the kit's index handle
  std::int16_t numeric;  // data::KeyKind of the key
  struct Segment {
    std::int16_t offset;
    std::int16_t length;  // 0: no such segment (and no index when the first is 0)
  } segments[3];
};

// One entry of the open-table list.
struct TBL_SLOT {
  std::int16_t data_handle;         // the kit's data-file handle
  std::uint8_t in_use;
  std::int16_t current_index;       // selected index, from 0
  std::int32_t current_record;      // number of the record last read; 0 none
  std::int16_t exact;               // set by an exact search: next and previous stop at a different key
  std::int16_t field_count;
  std::int16_t record_length;       // of the in-memory record
  std::int16_t file_record_length;  // that the field table implies, deletion flag included
  char name[16];                    // table name, without extension
  std::int16_t field_references[128];
  const TBL_FIELD* fields;          // the caller's table; it must outlive the entry
  TBL_INDEX indexes[64];
};

namespace data {

inline constexpr int kMaxOpenTables = 18;
inline constexpr int kMaxFields = 128;
inline constexpr int kKeyTextSize = 762;  // the key-text buffer of TBL_KEY

// Result codes.
enum TableResult : std::int16_t {
  kTblOk = 0,
  kTblReported = -1,      // failure already shown to the user
  kTblNotDataFile = -2,   // not a data file, no data file open, or not an index file
  kTblCannotOpen = -3,    // a file cannot be opened
  kTblNoRecord = -5,      // key not found, table empty, record number outside the file, ...
  kTblDuplicate = -6,     // the key value already exists
  kTblTop = -7,           // moved back before the first record
  kTblEnd = -8,           // moved on past the last record
  kTblLocked = -9,        // locked by another user
  kTblUnlockFailed = -10,
  kTblNoMoreMatches = -11,  // next or previous has a different key while the exact-match flag is set
};

// Modes of TBL_OPEN.
enum OpenMode : std::int16_t {
  kOpenOrCreate = 1,  // open; create the table (with empty indexes) when it is missing
  kMustExist = 2,     // open; a missing table gives kTblNotDataFile, without a message
  kAlwaysCreate = 3,  // create, replacing an existing table, then open
};

// TBL_FIELD::type.
enum FieldType : std::int16_t {
  kCharacter = 0,  // 'C': fixed-width bytes, NUL-padded, no terminator when full
  kInt16 = 1,      // 'N': signed 16-bit
  kInt32 = 2,      // 'N': signed 32-bit
  kFloat = 3,      // 'N': single precision
  kDouble = 4,     // 'N': double precision
  kDate = 5,       // 'D': 6 characters YYMMDD in memory, "19" before them in the file
};

// TBL_KEYSEG::numeric and TBL_INDEX::numeric.
enum KeyKind : std::int16_t {
  kCharacterKey = 0,
  kIntegerKey = 1,  // 16-bit when the segment is 2 bytes long, else 32-bit
  kInt32Key = 2,
  kDoubleKey = 3,
};

// How this program uses its tables from now on. A program that only reads
// (the grocery list, the report, an export) opens them for reading, takes
// only read locks and never changes their files, not even to mend them: the
// damage it finds at an open (a data file cut short, an index that does not
// agree with it) is told on the message line with how to mend it, and it
// reads what it can. The others read and write, and mend at an open. Any
// program may read a table its user may not write; a write is then refused
// with the reason on the message line.
void use_tables_for_reading_only(bool reading_only = true);

}  // namespace data

// Opening and closing.
//
// Opens the table `name` (any extension is ignored; the data file is
// NAME.DBF, the indexes NAME1.NTX... from its first 7 characters) in `mode`
// and checks the file against the description. The key list and the field
// table must outlive the open table. Returns the handle, or -1 after a
// message ("Max Number of Open Files Exceeded", "Record Length Change in
// Existing Datafile %s", "Field reference error in %s", "Index File-Open
// Failure", or why a table that only reads cannot be read), or another
// negative code. A failed open keeps its entry. A table opened to read only
// that is damaged is told ("Damaged: ..." and how to mend it) and opened.
std::int16_t TBL_OPEN(const char* name, std::int16_t record_length, std::int16_t mode, const TBL_KEYSEG* keys,
                      std::int16_t field_count, const TBL_FIELD* fields);
// Closes the table's data file with its indexes and frees its entry.
std::int16_t TBL_CLOSE(std::int16_t handle);
// Makes the table and its index k (from 1) the kit's current ones.
std::int16_t TBL_SELINX(std::int16_t handle, std::int16_t index);

// Reading in the current index's order. Each read locks the table (record 1
// of its data file) and leaves the lock held: the caller releases it with
// TBL_ULCKREC. Records marked deleted are passed over. On failure the
// caller's record keeps its contents.
std::int16_t TBL_RESET(std::int16_t handle, void* record);  // first; -5 when empty
std::int16_t TBL_LAST(std::int16_t handle, void* record);   // last; -8 when empty
// Partial search: the key fields of `record` hold the value; gives the first
// record whose key is not below it, -5 when there is none.
std::int16_t TBL_PART(std::int16_t handle, void* record);
// Exact search: the first record whose key equals the value (-5 when none);
// sets the exact-match flag, so that next and previous stop with -11 at the
// end of the group of equal keys.
std::int16_t TBL_EXACT(std::int16_t handle, void* record);
// `record` holds the current record; it receives the next (previous) one.
// -8 past the end, -7 before the first, -11 at the end of an exact group.
std::int16_t TBL_NEXT(std::int16_t handle, void* record);
std::int16_t TBL_PREV(std::int16_t handle, void* record);

// Writing.
std::int16_t TBL_ADDREC(std::int16_t handle, const void* record);  // appends
std::int16_t TBL_UPDREC(std::int16_t handle, const void* record);  // over the record read last; -5 when none
// Marks the record read last deleted, then asks on the 24th screen line
// whether to pack the file (removing deleted records, rebuilding indexes).
std::int16_t TBL_DELREC(std::int16_t handle);
// -6 when a record with the key of `record` in index k exists, else 0 (or a
// failure code). Index k stays the current one; the record read last stays.
std::int16_t TBL_DUPCHK(std::int16_t handle, const void* record, std::int16_t index);
// Releases every lock of the table's data file.
std::int16_t TBL_ULCKREC(std::int16_t handle);

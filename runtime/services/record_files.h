// Files of fixed-length records addressed by record number, through a table
// of up to 16 open files with their record lengths. Record r of a file of
// record length n starts at byte r * n (a 32-bit product). A file that
// cannot be opened is told by the result; every other failure ends the
// program through ABORT_MESS with its numbered message, so a caller never
// sees a partial record. Files are opened in binary, without locks,
// through the platform's file door (platform/files/file_system.h); handles are
// the table's own numbers.
#pragma once

#include <cstdint>

#include "platform/files/file_system.h"

namespace runtime::open_mode {
// The modes OPENF takes. Mode 3 is accepted as mode 1.
inline constexpr std::int16_t kExisting = 1;       // an existing file, for reading and writing
inline constexpr std::int16_t kExistingOrNew = 2;  // the same, or else a new file; an existing file is not shortened
}  // namespace runtime::open_mode

// Opens `name` (found whatever its case, see platform/dos/dos_file_names.h) and
// registers its record length. Modes: 1 and 3 an existing file for reading
// and writing; 2 the same or else a new file (an existing one keeps its
// length). Any other mode is told on the message line ("Bad open mode
// specified" with the name, ERRMSG: until Enter) and opens as mode 2. Returns
// the handle, also stored through `handle` (when not null), or -1 when the
// file cannot be opened (no slot is taken then). A 17th open file ends the
// program with ABORT (1).
std::int16_t OPENF(const char* name, std::int16_t mode, std::int16_t record_length, std::int16_t* handle);

// Reads record `record` into `buffer` (record length bytes); returns the
// record length. Ends the program with ABORT (2)-(6): nothing opened yet, a
// negative handle, a handle in no slot, a record before the start of the
// file (a failed seek), or fewer bytes read
// (a record past the end of the file).
std::int16_t GET_REC(std::int16_t handle, std::int16_t record, void* buffer);

// Writes record `record` from `buffer`; returns the record length. A record
// past the end extends the file. Ends the program with ABORT (7)-(11) for the
// same faults as GET_REC, the last being a short write.
std::int16_t PUT_REC(std::int16_t handle, std::int16_t record, const void* buffer);

// Closes the file of every slot holding `handle` and frees the slots. -1,
// or a handle in no slot, closes nothing.
void CLOSEF(std::int16_t handle);

// Closes every file in the table (chaining does, before another program).
void CLOSEFALL();

namespace runtime {

// Opens an existing file for reading only, as OPENF mode 1 opens one for
// reading and writing: for a file that may be read but not written (its
// permissions, an immutable file, a read-only disk). Returns the handle or
// -1. Writing a record of it ends the program as any failed write does.
std::int16_t open_for_reading(const char* name, std::int16_t record_length);

// The open file of `handle`, or null for a handle in no slot. The help store
// reads and writes its text file through it.
platform::File* record_file(std::int16_t handle);

// Closes every file and puts the table back as at program start, not ready
// (for tests).
void forget_record_files();

}  // namespace runtime

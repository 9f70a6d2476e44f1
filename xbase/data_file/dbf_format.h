// Constants of the dBASE III data file, shared by reader, writer and checker
// (docs/formats/dbf.md describes the layout).
#pragma once

#include <cstdint>

namespace xbase::dbf {

constexpr uint8_t kVersion = 0x03;         // dBASE III without memo
constexpr int kHeaderSize = 32;            // the file header
constexpr int kDescriptorSize = 32;        // one field descriptor
constexpr int kMaxFields = 128;
constexpr int kMaxNameLength = 10;
constexpr uint8_t kTerminator = 0x0D;      // after the last descriptor
constexpr uint8_t kEndOfFile = 0x1A;       // after the last record
constexpr uint8_t kLive = ' ';             // deletion flag of a live record
constexpr uint8_t kDeleted = '*';          // deletion flag of a deleted record

// File header offsets.
constexpr int kYearAt = 1, kMonthAt = 2, kDayAt = 3;
constexpr int kCountAt = 4;                // uint32 record count
constexpr int kHeaderLengthAt = 8;         // uint16 offset of record 1
constexpr int kRecordLengthAt = 10;        // uint16, deletion flag included

// Field descriptor offsets.
constexpr int kTypeAt = 11;
constexpr int kWidthAt = 16;
constexpr int kDecimalsAt = 17;

// Lock offsets other xBase programs use (byte ranges far beyond the data).
constexpr uint64_t kLockBase = 1000000000;           // header / append lock
constexpr uint64_t kFileLockStart = 1000000001;      // whole-file lock
constexpr uint64_t kFileLockLength = 1000000000;     // covers every record lock

}  // namespace xbase::dbf

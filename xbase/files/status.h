// The kit's one error value: an error number from the table below and a
// short reason a caller can show. Number 0 means success. The kit itself
// prints nothing; callers decide what the user sees.
#pragma once

#include <string>
#include <string_view>

namespace xbase {

// Error numbers. The first group is what the table access layer classifies;
// the others are further failures, each with its own number.
enum ErrorNumber : int {
  kOk = 0,
  kCreateFile = 110,         // a file cannot be created
  kOpenFile = 120,           // a file cannot be opened (missing, no access, in use)
  kReadFile = 130,           // reading failed
  kWriteFile = 140,          // writing failed
  kDiskFull = 150,           // no space left on the device
  kReplaceFile = 160,        // flushing, renaming or removing a file failed
  kNotWritable = 170,        // a write to a table opened to read only, or that this user may not write
  kNotDataFile = 200,        // the file is not a data file, or its header is damaged
  kUnknownField = 210,       // a key expression names a field the data file lacks
  kBadFieldList = 220,       // a field list given to create is not valid
  kDamagedRecord = 230,      // a record is cut short or lies beyond the end of the file
  kNoDataFile = 240,         // no open data file (or a bad data-file handle)
  kNoRecord = 250,           // the operation needs a current record
  kNotIndexFile = 320,       // the file is not an index file
  kIndexMissingKey = 330,    // a record's key is not in the index
  kDamagedIndex = 340,       // an index page is damaged (outside the file, loop, bad counts, order)
  kKeyLengthMismatch = 350,  // the index key length does not match its fields
  kUnsupportedIndex = 360,   // an index feature the kit does not handle (FOR condition, ...)
  kBadExpression = 370,      // a key expression that the kit cannot evaluate
  kSeekWithoutIndex = 380,   // seek, first or last without a selected index
  kNoIndex = 390,            // a bad index handle
  kLock = 400,               // a lock could not be taken
  kUnlock = 450,             // a lock could not be released
  kKeyNotUnique = 500,       // a unique index already holds the key
  kBadArgument = 600,        // a bad record number, flag or other argument
  kRecovery = 700,           // an interrupted write could not be undone
  kInternal = 900,           // a broken invariant inside the kit (a bug)
};

class Status {
 public:
  Status() = default;
  Status(int number, std::string reason) : number_(number), reason_(std::move(reason)) {}

  bool ok() const { return number_ == 0; }
  int number() const { return number_; }
  const std::string& reason() const { return reason_; }

 private:
  int number_ = 0;
  std::string reason_;
};

}  // namespace xbase

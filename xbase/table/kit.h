// The kit's front for the table access layer: data-file and index handles,
// a current data file and a current index, a record buffer, and integer
// answers exactly as the layer relies on them (named below). Every failure
// answers kFailed (or a named negative answer) and leaves its Status in
// last_status(); last_error() is its number (see status.h). The front
// prints nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "xbase/data_file/data_header.h"
#include "xbase/files/files.h"
#include "xbase/files/sharing.h"
#include "xbase/files/status.h"
#include "xbase/table/table.h"

namespace xbase {

class Kit {
 public:
  // The answers of the calls below, numbered as the table access layer has
  // always seen them. Calls that open or create answer a handle (0 or more)
  // or kFailed.
  static constexpr int kDone = 0;            // done; the record is loaded
  static constexpr int kFailed = -1;         // see last_status()
  static constexpr int kNoRecords = 3;       // first, last: the table has none
  static constexpr int kNoSuchRecord = 1;    // go (buffer all blanks), remove, lock_record
  // seek
  static constexpr int kEqual = 0;           // on a key equal to the text or number
  static constexpr int kBeginsWith = 1;      // on the first key that begins with the text
  static constexpr int kNextGreater = 2;     // on the first key above it
  static constexpr int kNotFound = 3;        // no key is equal or above
  // skip
  static constexpr int kMoved = 0;
  static constexpr int kOnFirst = 1;         // stepped back before the first record: on it
  static constexpr int kPastEnd = 3;         // stepped on past the last record
  // write, lock_record
  static constexpr int kNotUnique = -2;      // a unique index already holds the key
  static constexpr int kHeldByAnother = -2;  // another program holds the record lock

  // A scratch kit's tables are made and deleted by their program: nothing
  // is journalled or flushed (see Durability).
  explicit Kit(FileSystem* fs = nullptr, Sharing sharing = Sharing::kShared, Durability durability = Durability::kDurable);
  ~Kit();

  // Data files. The handle of an opened or created file becomes current.
  int open_data(const std::string& path);                                // handle, or kFailed
  // With `aside`, the data file and the indexes created on it are made
  // beside their names and take their places only at install(); a close
  // before that removes them and leaves any old files as they were.
  int create_data(const std::string& path, std::span<const FieldSpec> fields, bool replace,
                  bool aside = false);                                   // handle, or kFailed
  int install();                         // puts the current data file, made aside, in place and closes it: kDone, kFailed
  int select_data(int handle);                                           // kDone, kFailed
  int close();                           // closes the current data file and its indexes: kDone, kFailed

  // Schema of the current data file.
  int record_length();                   // deletion flag included; kFailed without a data file
  int field_by_number(int number);       // a field reference (number - 1), kFailed when absent
  const Field* field(int reference);     // nullptr when absent

  // Indexes of the current data file. A created index becomes current.
  int create_index(const std::string& path, std::string_view expression, bool unique = false);  // handle, or kFailed
  int open_index(const std::string& path);                               // handle, or kFailed
  int select_index(int handle);          // also makes its data file current: kDone, kFailed

  // Reading in the current index's order.
  int first();                           // kDone, kNoRecords, kFailed
  int last();                            // kDone, kNoRecords, kFailed
  int seek(std::string_view text);       // kEqual, kBeginsWith, kNextGreater, kNotFound, kFailed
  int seek(double value);                // numeric index: kEqual, kNextGreater, kNotFound, kFailed
  int skip(int direction);               // kMoved, kPastEnd, kOnFirst, kFailed
  long record_count();                   // kFailed on failure
  long record_number();                  // the loaded record, 0 for none
  int go(long record);                   // kDone, kNoSuchRecord, kFailed
  uint8_t* record_buffer();              // file layout; first byte NUL when nothing is loaded; nullptr without a file
  // At most `most` records from number `first` on handed to `look` as the
  // file holds them (Table::look_at_run): how many, 0 from beyond the last,
  // or kFailed.
  long look_at_run(long first, long most, const std::function<void(std::span<const uint8_t>)>& look);

  // Writing.
  int write(long record);                // 0 to append: kDone, kNotUnique, kFailed
  int remove(long record);               // mark deleted: kDone, kNoSuchRecord, kFailed
  int pack();                            // kDone, kFailed
  int lock_record(long record);          // kDone, kNoSuchRecord, kHeldByAnother, kFailed
  int unlock_all();                      // kDone, kFailed

  int last_error() const { return last_.number(); }
  const Status& last_status() const { return last_; }
  Table* current_table();

 private:
  int fail(Status s);
  int fail_if(const Status& s, int ok_value);
  Table* table_or_fail();
  int adopt(std::unique_ptr<Table> table);
  // Forgets the current table, closed with `s`.
  int finish_close(const Status& s);

  FileSystem* fs_;
  Sharing sharing_;
  Durability durability_;
  std::vector<std::unique_ptr<Table>> tables_;
  struct IndexHandle {
    int table;
    int number;
  };
  std::vector<IndexHandle> index_handles_;
  int current_ = -1;
  Status last_;
};

}  // namespace xbase

// The kit's front for the table access layer: data-file and index handles,
// a current data file and a current index, a record buffer, and integer
// results exactly as the layer relies on them. Every failure returns -1
// (or the documented negative value) and leaves its Status in last_status();
// last_error() is its number (see status.h). The front prints nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "xbase/data_header.h"
#include "xbase/file_system.h"
#include "xbase/sharing.h"
#include "xbase/status.h"
#include "xbase/table.h"

namespace xbase {

class Kit {
 public:
  explicit Kit(FileSystem* fs = nullptr, Sharing sharing = Sharing::kShared);
  ~Kit();

  // Data files. The handle of an opened or created file becomes current.
  int open_data(const std::string& path);                                // handle, or -1
  int create_data(const std::string& path, std::span<const FieldSpec> fields, bool replace);   // handle, or -1
  int select_data(int handle);                                           // 0, or -1
  int close();                           // closes the current data file and its indexes: 0, or -1

  // Schema of the current data file.
  int record_length();                   // deletion flag included; -1 without a data file
  int field_by_number(int number);       // a field reference (number - 1), -1 when absent
  const Field* field(int reference);     // nullptr when absent

  // Indexes of the current data file. A created index becomes current.
  int create_index(const std::string& path, std::string_view expression, bool unique = false);  // handle, or -1
  int open_index(const std::string& path);                               // handle, or -1
  int select_index(int handle);          // also makes its data file current: 0, or -1

  // Reading in the current index's order.
  int first();                           // 0 loaded, 3 no records, -1
  int last();                            // 0, 3, -1
  int seek(std::string_view text);       // 0 equal, 1 begins with the text, 2 next greater, 3 none, -1
  int seek(double value);                // numeric index: 0, 2, 3, -1
  int skip(int direction);               // 0 moved, 3 past the end, 1 before the start (on the first), -1
  long record_count();                   // -1 on failure
  long record_number();                  // the loaded record, 0 for none
  int go(long record);                   // 0 loaded, 1 no such record (buffer all blanks), -1
  uint8_t* record_buffer();              // file layout; first byte NUL when nothing is loaded; nullptr without a file

  // Writing.
  int write(long record);                // 0 to append: 0 written, -2 key not unique, -1
  int remove(long record);               // mark deleted: 0, 1 no such record, -1
  int pack();                            // 0, or -1
  int lock_record(long record);          // 0 locked, 1 no such record, -2 held by another, -1
  int unlock_all();                      // 0, or -1

  int last_error() const { return last_.number(); }
  const Status& last_status() const { return last_; }
  Table* current_table();

 private:
  int fail(Status s);
  int fail_if(const Status& s, int ok_value);
  Table* table_or_fail();
  int adopt(std::unique_ptr<Table> table);

  FileSystem* fs_;
  Sharing sharing_;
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

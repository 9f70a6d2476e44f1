// The listing table: TMPDIR.DBF with one character field NAME of 60, and
// its index tmpdirx.tix on NAME (blanks sorting before letters, so DISK.COM
// comes before DISKCOPY.COM), both in the current directory, through the
// database kit.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/status.h"
#include "xbase/table/kit.h"

namespace tagsheet {

inline constexpr std::string_view kTableFile = "TMPDIR.DBF";
inline constexpr std::string_view kIndexFile = "tmpdirx.tix";
inline constexpr int kNameWidth = 60;

class ListingTable {
 public:
  ListingTable();
  ~ListingTable();
  ListingTable(const ListingTable&) = delete;
  ListingTable& operator=(const ListingTable&) = delete;

  // Creates the table and its index when missing, else opens them; then
  // empties the table. Fails with the kit's reason.
  platform::Status set_up();
  // Adds a record with `name` (cut to 60, padded with blanks).
  platform::Status append(std::string_view name);
  // The records, also those with an empty name; -1 on failure.
  long count();
  // The names (60 characters each) in name order, or in the order they were
  // added (the order of the DIR output).
  platform::Result<std::vector<std::string>> names(bool name_order);
  // Deletes every record and packs the table.
  platform::Status empty();
  // Closes the table and its index; safe to call twice.
  void close();

 private:
  platform::Status failure(std::string_view doing) const;

  xbase::Kit kit_;
  int data_ = -1;
  int index_ = -1;
};

}  // namespace tagsheet

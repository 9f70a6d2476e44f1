// The structural checker behind `xbtool check`: reads the files as they are
// (no locks, no recovery) and lists readable findings; no findings means
// every invariant holds.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "xbase/files/files.h"
#include "xbase/files/progress.h"

namespace xbase {

// A check of a data file and any of its indexes, in steps that a caller
// can show the progress of (xbtool check): the records are read once, in
// file order, for the data file's findings and for the key each record
// gives each index; then each index is walked in key order and each of its
// keys compared with the digest of the key its record gave. So the data
// file costs sequential reads whatever the memory, and only a digest of
// eight bytes per record and index is held.
class TableCheck {
 public:
  // Opens the data file and the indexes (their header findings are taken
  // now); `check_data` asks for the data file's own findings too.
  TableCheck(FileSystem& fs, const std::string& data_path, const std::vector<std::string>& index_paths,
             bool check_data);
  ~TableCheck();
  TableCheck(const TableCheck&) = delete;
  TableCheck& operator=(const TableCheck&) = delete;

  // Reads every record; `progress` is told the records read of all, as
  // the one pass of the data file (the records pass, file 1 of 1).
  void read_records(const Progress& progress);
  // Walks index `i` (after read_records()); `progress` is told the keys
  // visited of the records the data file holds, as the one pass of the
  // index (the keys pass, file 1 of 1).
  void walk_index(size_t i, const Progress& progress);
  size_t index_count() const;
  // Appends the findings, the data file's first, then each index's in
  // turn; ends the check.
  void take_findings(std::vector<std::string>* findings);

 private:
  struct Parts;
  FileSystem& fs_;
  std::string data_path_;
  bool check_data_;
  std::unique_ptr<Parts> parts_;
};

// Header against file size, field descriptors, record count, every
// deletion flag, and a journal left by an interrupted write.
// `progress` is told the records read of all, as the one pass of the file.
void check_data_file(FileSystem& fs, const std::string& data_path, std::vector<std::string>* findings,
                     const Progress& progress = {});

// The index's header and key against the data file's fields, B-tree order,
// balance and fill, page links (no page outside the file, none reached
// twice), the free chain, and every record (deleted ones too) indexed
// exactly once under a key equal to its fields. `progress` is told the keys
// visited of the records the data file holds, as the one pass of the index.
void check_index(FileSystem& fs, const std::string& data_path, const std::string& index_path,
                 std::vector<std::string>* findings, const Progress& progress = {});

}  // namespace xbase

// The structural checker behind `xbtool check`: reads the files as they are
// (no locks, no recovery) and lists readable findings; no findings means
// every invariant holds.
#pragma once

#include <string>
#include <vector>

#include "xbase/files/files.h"
#include "xbase/files/progress.h"

namespace xbase {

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

// The xbtool command's work, as a library: the program is its main, and
// crash tests run a command in a child process of their own over the
// platform's fault-injecting file system.
//
//   xbtool dump FILE.DBF [FILE.NTX]          records, physical or index order
//   xbtool check FILE.DBF [FILE.NTX ...]     findings; exit status 1 on any
//   xbtool load SCHEMA DATA.tsv OUT.DBF      bulk load, then the schema's indexes
//   xbtool index FILE.DBF FILE.NTX EXPRESSION
//   xbtool reindex FILE.DBF FILE.NTX ...
//   xbtool pack FILE.DBF [FILE.NTX ...]
//
// --help and --version are answered, a wrong command line is told with exit
// status 2, a failure with exit status 1 in one form (xbtool_messages.h);
// load, index, reindex, pack and check show a progress bar on a terminal,
// one line that names each pass of their work in turn.
#pragma once

#include <string>
#include <vector>

#include "platform/devices/progress_bar.h"
#include "xbase/files/progress.h"
#include "xbase/xbtool/xbtool_messages.h"

namespace xbase::xbtool {

// Runs the command of argv[1], its progress shown on `progress` (tests
// give their own terminal and clock); the exit status.
int run(int argc, char** argv, const platform::ProgressOutput& progress = platform::standard_error_progress());

// The folder part of a path ("" or ending in '/').
std::string directory_of(const std::string& path);

// xbtool load SCHEMA DATA.tsv OUT.DBF (its three files): into new files
// beside OUT.DBF and its indexes, which take their names only when every row
// and every index is done.
int load(const std::vector<std::string>& files, const platform::ProgressOutput& progress);

// The kit's passes shown on `bar`. A command whose work is several
// operations of the kit (a check of several files, a load and its
// indexes) places each operation's files among its own: the operation's
// first file is the command's file `first` of `files`. Without them the
// kit's numbering stands.
Progress shown_on(platform::ProgressBar& bar, int first = 1, int files = 0);

}  // namespace xbase::xbtool

// The xbtool command's work, as a library: the program is its main, and
// crash tests run a command in a child process of their own over the
// platform's fault-injecting file system.
//
//   xbtool dump FILE.DBF [FILE.NTX]          records, physical or index order
//   xbtool check FILE.DBF [FILE.NTX ...]     findings; exit status 1 on any
//   xbtool load SCHEMA DATA.tsv OUT.DBF      bulk load, then the schema's indexes
//   xbtool index FILE.DBF FILE.NTX EXPRESSION
//   xbtool reindex FILE.DBF FILE.NTX ...
//   xbtool pack FILE.DBF FILE.NTX ...
#pragma once

#include <string>

#include "xbase/status.h"

namespace xbase::xbtool {

// Runs the command of argv[1]; the exit status.
int run(int argc, char** argv);

// The steps the commands share: the usage text (status 2), an error on
// standard error (status 1), the folder part of a path ("" or ending in '/').
int usage();
int failed(const Status& s);
std::string directory_of(const std::string& path);

// xbtool load: into new files beside OUT.DBF and its indexes, which take
// their names only when every row and every index is done.
int load(int argc, char** argv);

}  // namespace xbase::xbtool

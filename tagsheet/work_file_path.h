// Where one of tagsheet's work files lies: the temporary files and the
// listing table, in the current directory under their DOS names.
#pragma once

#include <string>
#include <string_view>

namespace tagsheet {

// The path of the work file `name` ("TMPDIR.$$$"), found whatever the case
// of its name on the disk.
std::string work_file_path(std::string_view name);

}  // namespace tagsheet

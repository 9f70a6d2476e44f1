// Text as tagsheet reads fields, switches and listing lines: without the
// blanks at either end.
#pragma once

#include <string>
#include <string_view>

namespace tagsheet {

std::string trimmed(std::string_view text);

}  // namespace tagsheet

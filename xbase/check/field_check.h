// What the checker asks of a field's bytes: whether they are a value of the
// field's type as the format writes it.
#pragma once

#include <cstdint>
#include <string>

#include "xbase/data_file/data_header.h"

namespace xbase {

// Whether `type` is a field type the format knows: C, N, D, L or M.
bool known_field_type(char type);

// Empty when the field's `bytes` (its width of them) fit its type: a date
// blank or YYYYMMDD, a number blank or digits with a sign and a point
// between blanks, a logical blank or one of T F Y N ?, a memo blank or a
// block number. Otherwise what is wrong, for a finding.
std::string field_content_fault(const Field& field, const uint8_t* bytes);

}  // namespace xbase

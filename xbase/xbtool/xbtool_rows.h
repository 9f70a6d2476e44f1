// The rows of `xbtool load`: one tab-separated line each, its fields in the
// schema's order, checked before they become a record. Text may not be
// longer than its field; a number is a decimal number (blanks around it
// allowed) that fits its width; a date is YYYYMMDD, a day of the calendar;
// a logical field is T, F, Y, N or ? (either case). An empty field is
// blank, missing trailing fields are too, and a field more than the schema
// has is refused.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "xbase/data_file/data_header.h"
#include "xbase/files/status.h"

namespace xbase::xbtool {

// Whether a line holds no row: nothing but blanks (a carriage return cut).
bool is_blank_row(const std::string& row);

// Lays out `row` (line `no` of its file) as a record of `length` bytes;
// the failure's reason names the row and the field.
Status encode_row(const std::vector<Field>& fields, const std::string& row, int no, uint8_t* record, size_t length);

}  // namespace xbase::xbtool

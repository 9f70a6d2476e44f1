// A program's field table (TBL_FIELD) as the data file describes its
// fields: upper-case names, the file's type letters and widths.
#pragma once

#include <string>
#include <vector>

#include "data/table/table_access.h"
#include "xbase/data_file/data_header.h"

namespace data {

// Bytes a field takes in the file record: its length (character), its
// length + 2 (date) or its width (numbers).
int file_width(const TBL_FIELD& field);

// The field's name as the file holds it: upper case.
std::string file_field_name(const char* name);

// The fields of a data file made for these `count` fields, in their order.
std::vector<xbase::FieldSpec> file_fields(const TBL_FIELD* fields, int count);

}  // namespace data

/*
 * Translates each program field into a file field specification, keeping the order; any type other
 * than character or date is treated as a number.
 */
#include "data/table/file_fields.h"

#include <cctype>

namespace data {
namespace {

char file_type(std::int16_t type) {
  switch (type) {
    case kCharacter:
      return 'C';
    case kDate:
      return 'D';
    default:
      return 'N';
  }
}

}  // namespace

int file_width(const TBL_FIELD& field) {
  switch (field.type) {
    case kCharacter:
      return field.length;
    case kDate:
      // The two extra bytes hold the century: a date of length 6 takes 8.
      return field.length + 2;
    default:
      return field.width;
  }
}

std::string file_field_name(const char* name) {
  std::string s = name != nullptr ? name : "";
  // The cast matters because toupper is undefined for negative char values.
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::vector<xbase::FieldSpec> file_fields(const TBL_FIELD* fields, int count) {
  std::vector<xbase::FieldSpec> specs;
  for (int i = 0; i < count; ++i) {
    const TBL_FIELD& field = fields[i];
    const bool numeric = field.type != kCharacter && field.type != kDate;
    specs.push_back({file_field_name(field.name), file_type(field.type), file_width(field), numeric ? field.decimals : 0});
  }
  return specs;
}

}  // namespace data

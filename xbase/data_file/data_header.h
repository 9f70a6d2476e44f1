// The data file header and field descriptors in memory: parsing with every
// layout check, and encoding for a new file.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "xbase/files/status.h"

namespace xbase {

// A field as given to create: upper-case name of at most 10 characters,
// type 'C', 'N', 'D' or 'L', width and decimals.
struct FieldSpec {
  std::string name;
  char type = 'C';
  int width = 0;
  int decimals = 0;
};

// A field of an open data file.
struct Field {
  std::string name;       // as stored (upper case when we wrote it)
  char type = 'C';
  uint16_t width = 0;     // bytes in the record
  uint8_t decimals = 0;
  uint16_t offset = 0;    // position in the record; the deletion flag is at 0
};

struct DataHeader {
  uint8_t version = 0;
  uint32_t count = 0;           // record count as the header says
  uint16_t header_length = 0;
  uint16_t record_length = 0;
  std::vector<Field> fields;
};

// Parses and checks the header bytes at the start of a file of `file_size`
// bytes; `bytes` holds at least the whole header when the file has one.
// Fails with kNotDataFile and the reason.
Status parse_data_header(std::span<const uint8_t> bytes, uint64_t file_size, DataHeader* header);

// Checks a field list for create and lays it out.
Status layout_fields(std::span<const FieldSpec> specs, std::vector<Field>* fields);

// The bytes of a new file's header, dated today: header, descriptors, terminator.
std::vector<uint8_t> encode_data_header(const std::vector<Field>& fields, uint32_t count,
                                        const platform::Clock& clock);

// Writes today's date by `clock` into a header's date bytes (year - 1900).
void stamp_date(const platform::Clock& clock, uint8_t* header3);

// Records that fit in a file: (size - header length) div record length.
uint32_t records_that_fit(uint64_t file_size, const DataHeader& header);

// Case-insensitive field lookup; -1 when absent.
int find_field(const std::vector<Field>& fields, std::string_view name);

}  // namespace xbase

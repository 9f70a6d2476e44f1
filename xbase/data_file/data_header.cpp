/*
 * Turns the header bytes of a data file into a DataHeader and back, with one layout rule both
 * ways: byte 0 of a record is the deletion flag, the fields follow without gaps, and the record
 * length is 1 plus their widths. parse_data_header fills a local header and hands it over only
 * after the last check, so a failed call leaves the caller's untouched. For a new file,
 * layout_fields checks the specs, assigns the offsets and yields the Field list that
 * encode_data_header takes.
 */
#include "xbase/data_file/data_header.h"

#include <cctype>

#include "xbase/data_file/dbf_format.h"
#include "xbase/files/endian.h"

namespace xbase {
namespace {

Status damaged(const std::string& why) { return Status(kNotDataFile, "not a data file: " + why); }

// Sizes are compared first so that the loop may index both names. The casts are needed because
// toupper is undefined for negative values, which bytes above 127 give where char is signed.
bool equal_names(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

Status parse_data_header(std::span<const uint8_t> bytes, uint64_t file_size, DataHeader* header) {
  using namespace dbf;
  if (file_size < uint64_t(kHeaderSize + 1) || bytes.size() < size_t(kHeaderSize))
    return damaged("file shorter than a header");
  const uint8_t* p = bytes.data();
  DataHeader h;
  h.version = p[0];
  h.count = get_le32(p + kCountAt);
  h.header_length = get_le16(p + kHeaderLengthAt);
  h.record_length = get_le16(p + kRecordLengthAt);
  // The least is 32 + 32 + 1 = 65 bytes: the file header, one descriptor and the terminator.
  if (h.header_length < kHeaderSize + kDescriptorSize + 1)
    return damaged("header length " + std::to_string(h.header_length) + " too small");
  if (h.header_length > file_size)
    return damaged("header length " + std::to_string(h.header_length) + " beyond the file size " +
                   std::to_string(file_size));
  // Past this check every offset below header_length lies inside `bytes`, which the descriptor
  // loop relies on.
  if (bytes.size() < h.header_length) return damaged("header cut short");
  if (h.record_length < 2) return damaged("record length " + std::to_string(h.record_length) + " too small");
  uint32_t offset = 1;
  size_t at = kHeaderSize;
  for (;;) {
    // The terminator must lie inside the header length: with 2 fields it stands at 32 + 64 = 96,
    // so the header is at least 97 long.
    if (at >= h.header_length) return damaged("field descriptors run past the header length");
    if (p[at] == kTerminator) break;
    if (at + kDescriptorSize > h.header_length) return damaged("field descriptors run past the header length");
    if (h.fields.size() == size_t(kMaxFields)) return damaged("more than 128 fields");
    const uint8_t* d = p + at;
    Field f;
    // A name may fill all 11 bytes with no zero after it, so the loop is bounded by length as
    // well.
    for (int i = 0; i < 11 && d[i] != 0; ++i) f.name += char(d[i]);
    if (f.name.empty()) return damaged("field " + std::to_string(h.fields.size() + 1) + " has no name");
    f.type = char(std::toupper(d[kTypeAt]));
    unsigned width = d[kWidthAt];
    unsigned decimals = d[kDecimalsAt];
    if (f.type == 'C') {
      // Width byte 44 with decimals byte 1 gives 44 + 256 = 300.
      width += 256 * decimals;  // the form some writers use for wide character fields
      decimals = 0;
    }
    if (width == 0) return damaged("field " + f.name + " has width 0");
    f.width = uint16_t(width);
    f.decimals = uint8_t(decimals);
    f.offset = uint16_t(offset);
    offset += width;
    // Checked after each field, so that the next one's offset still fits the 16 bits of
    // Field::offset.
    if (offset > 65535) return damaged("fields longer than a record can be");
    h.fields.push_back(f);
    at += kDescriptorSize;
  }
  if (h.fields.empty()) return damaged("no fields");
  // For fields of 10 and 8 bytes the offset ends at 1 + 10 + 8 = 19, the only record length then
  // accepted.
  if (offset != h.record_length)
    return damaged("record length " + std::to_string(h.record_length) + " does not match the fields (" +
                   std::to_string(offset) + ")");
  *header = std::move(h);
  return Status();
}

Status layout_fields(std::span<const FieldSpec> specs, std::vector<Field>* fields) {
  auto bad = [](const std::string& why) { return Status(kBadFieldList, "field list: " + why); };
  if (specs.empty()) return bad("no fields");
  if (specs.size() > size_t(dbf::kMaxFields)) return bad("more than 128 fields");
  std::vector<Field> out;
  uint32_t offset = 1;
  for (const FieldSpec& s : specs) {
    if (s.name.empty() || s.name.size() > size_t(dbf::kMaxNameLength)) return bad("bad name '" + s.name + "'");
    for (char c : s.name)
      if (!(std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) || c == '_'))
        return bad("name '" + s.name + "' is not upper-case letters, digits and '_'");
    if (find_field(out, s.name) >= 0) return bad("name '" + s.name + "' twice");
    Field f;
    f.name = s.name;
    f.type = s.type;
    switch (s.type) {
      case 'C':
        if (s.width < 1 || s.width > 255 || s.decimals != 0) return bad(s.name + ": C needs width 1-255");
        break;
      case 'N':
        // Decimals need two more places, for the point and a digit before it: width 5 allows up to
        // 3, width 2 none.
        if (s.width < 1 || s.width > 19 || s.decimals < 0 || (s.decimals > 0 && s.decimals > s.width - 2))
          return bad(s.name + ": N needs width 1-19 and room for its decimals");
        break;
      case 'D':
        if (s.width != 8 || s.decimals != 0) return bad(s.name + ": D is 8 wide");
        break;
      case 'L':
        if (s.width != 1 || s.decimals != 0) return bad(s.name + ": L is 1 wide");
        break;
      default: return bad(s.name + ": type must be C, N, D or L");
    }
    f.width = uint16_t(s.width);
    f.decimals = uint8_t(s.decimals);
    f.offset = uint16_t(offset);
    offset += uint32_t(s.width);
    out.push_back(f);
  }
  if (offset > 65535) return bad("record longer than 65535 bytes");
  *fields = std::move(out);
  return Status();
}

std::vector<uint8_t> encode_data_header(const std::vector<Field>& fields, uint32_t count,
                                        const platform::Clock& clock) {
  using namespace dbf;
  size_t length = kHeaderSize + kDescriptorSize * fields.size() + 1;
  std::vector<uint8_t> b(length, 0);
  uint16_t record_length = 1;
  for (const Field& f : fields) record_length = uint16_t(record_length + f.width);
  b[0] = kVersion;
  stamp_date(clock, b.data() + kYearAt);
  put_le32(b.data() + kCountAt, count);
  put_le16(b.data() + kHeaderLengthAt, uint16_t(length));
  put_le16(b.data() + kRecordLengthAt, record_length);
  for (size_t i = 0; i < fields.size(); ++i) {
    uint8_t* d = b.data() + kHeaderSize + kDescriptorSize * i;
    // At most 10 characters are copied, so the eleventh name byte stays 0 from the fill above and
    // ends the name.
    for (size_t k = 0; k < fields[i].name.size() && k < 10; ++k) d[k] = uint8_t(fields[i].name[k]);
    d[kTypeAt] = uint8_t(fields[i].type);
    d[kWidthAt] = uint8_t(fields[i].width);
    d[kDecimalsAt] = fields[i].decimals;
  }
  b[length - 1] = kTerminator;
  return b;
}

void stamp_date(const platform::Clock& clock, uint8_t* p) {
  const platform::LocalTime now = clock.now();
  p[0] = uint8_t(now.year - 1900);
  p[1] = uint8_t(now.month);
  p[2] = uint8_t(now.day);
}

uint32_t records_that_fit(uint64_t file_size, const DataHeader& header) {
  // Also keeps the unsigned subtraction below from wrapping and the division from a zero divisor.
  if (file_size <= header.header_length || header.record_length == 0) return 0;
  // With header 97, record 19 and a file of 160 bytes, 63 / 19 gives 3 records; the 6 bytes left
  // over are not counted.
  uint64_t fit = (file_size - header.header_length) / header.record_length;
  return fit > 0xFFFFFFFFu ? 0xFFFFFFFFu : uint32_t(fit);
}

int find_field(const std::vector<Field>& fields, std::string_view name) {
  for (size_t i = 0; i < fields.size(); ++i)
    if (equal_names(fields[i].name, name)) return int(i);
  return -1;
}

}  // namespace xbase

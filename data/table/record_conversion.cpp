// Conversion between the caller's in-memory record and the file record in
// the kit's record buffer. The file side of each field takes: its length
// (character), its length + 2 (date, the century in front) or its width
// (numbers), in field order from position 1; TBL_LNGCHK has checked that
// this adds up to the file's record length.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "data/table/table_internal.h"
#include "xbase/index/key_expression.h"

namespace {

using data::FieldType;

template <class T>
void store(void* at, T value) {
  std::memcpy(at, &value, sizeof value);
}

template <class T>
T load(const void* at) {
  T value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

// The value of a numeric field of the in-memory record.
double numeric_value(const TBL_FIELD& field, const std::uint8_t* at) {
  switch (field.type) {
    case data::kInt16:
      return load<std::int16_t>(at);
    case data::kInt32:
      return load<std::int32_t>(at);
    case data::kFloat:
      return load<float>(at);
    default:
      return load<double>(at);
  }
}

// An integer read from number text: the decimal part dropped, and a value
// beyond the type's range held at its end.
template <class T>
T integer_of(double value) {
  const double low = std::numeric_limits<T>::min(), high = std::numeric_limits<T>::max();
  return T(std::clamp(std::trunc(value), low, high));
}

// Bytes before the first NUL, at most `length`.
std::size_t text_length(const std::uint8_t* text, int length) {
  const void* nul = std::memchr(text, 0, std::size_t(length));
  return nul != nullptr ? std::size_t(static_cast<const std::uint8_t*>(nul) - text) : std::size_t(length);
}

// The length of a character or date field of the file without its
// trailing blanks (and NULs). Fields are mostly padding, so the padding is
// passed over eight bytes at a time.
std::size_t trimmed_length(const std::uint8_t* text, int length) {
  constexpr std::uint64_t kBlanks = 0x2020202020202020ull;
  int end = length;
  for (std::uint64_t word; end >= 8; end -= 8) {
    std::memcpy(&word, text + end - 8, 8);
    if (word != kBlanks && word != 0) break;
  }
  while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == 0)) --end;
  return std::size_t(end);
}

}  // namespace

namespace data {

void format_numeric(double value, int width, int decimals, char* out) {
  constexpr int kWidest = 40;  // beyond any numeric field a file holds
  if (width > kWidest) {
    std::memset(out, ' ', std::size_t(width - kWidest));
    out += width - kWidest;
    width = kWidest;
  }
  if (width > 0) xbase::format_number(value, width, std::min(decimals, width), out);
}

const TBL_FIELD* field_at(const TBL_SLOT& slot, int offset) {
  for (int i = 0; i < slot.field_count; ++i)
    if (slot.fields[i].offset == offset) return &slot.fields[i];
  return nullptr;
}

}  // namespace data

std::int16_t TBL_PACK(std::int16_t handle, const void* record) {
  const TBL_SLOT* slot = data::open_table(handle);
  std::uint8_t* buffer = data::kit().record_buffer();
  if (slot == nullptr || buffer == nullptr) return data::kTblNotDataFile;
  const auto* from = static_cast<const std::uint8_t*>(record);
  std::uint8_t* to = buffer + 1;
  for (int i = 0; i < slot->field_count; ++i) {
    const TBL_FIELD& field = slot->fields[i];
    const std::uint8_t* in_memory = from + field.offset;
    const int width = data::file_width(field);
    switch (field.type) {
      case data::kCharacter:
      case data::kDate: {
        std::memset(to, ' ', std::size_t(width));
        const std::size_t n = text_length(in_memory, field.length);
        // An empty date is stored as blanks, as every xBase program reads it.
        if (field.type == data::kCharacter) {
          std::memcpy(to, in_memory, n);
        } else if (n > 0) {
          to[0] = '1';
          to[1] = '9';
          std::memcpy(to + 2, in_memory, n);
        }
        break;
      }
      default:
        data::format_numeric(numeric_value(field, in_memory), field.width, field.decimals, reinterpret_cast<char*>(to));
        break;
    }
    to += width;
  }
  return data::kTblOk;
}

std::int16_t TBL_UNPACK(std::int16_t handle, void* record) {
  const TBL_SLOT* slot = data::open_table(handle);
  const std::uint8_t* buffer = data::kit().record_buffer();
  if (slot == nullptr || buffer == nullptr) return data::kTblNotDataFile;
  data::unpack_record(*slot, buffer, record, slot->field_count);
  return data::kTblOk;
}

void data::unpack_record(const TBL_SLOT& slot, const std::uint8_t* file_record, void* record, int fields) {
  auto* to = static_cast<std::uint8_t*>(record);
  const bool whole = fields >= slot.field_count;
  if (whole) std::memset(to, 0, std::size_t(slot.record_length));
  const std::uint8_t* from = file_record + 1;
  for (int i = 0; i < std::min(fields, int(slot.field_count)); ++i) {
    const TBL_FIELD& field = slot.fields[i];
    std::uint8_t* in_memory = to + field.offset;
    if (!whole) std::memset(in_memory, 0, std::size_t(field.length));
    const int width = data::file_width(field);
    bool starred = false;
    switch (field.type) {
      // The record was zeroed: the text without its trailing blanks is
      // copied, and the NUL padding is there already.
      case data::kCharacter:
        std::memcpy(in_memory, from, trimmed_length(from, field.length));
        break;
      case data::kDate:
        std::memcpy(in_memory, from + 2, trimmed_length(from + 2, field.length));
        break;
      case data::kInt16:
        store(in_memory, integer_of<std::int16_t>(xbase::parse_number(from, width, &starred)));
        break;
      case data::kInt32:
        store(in_memory, integer_of<std::int32_t>(xbase::parse_number(from, width, &starred)));
        break;
      case data::kFloat:
        store(in_memory, float(xbase::parse_number(from, width, &starred)));
        break;
      default:
        store(in_memory, xbase::parse_number(from, width, &starred));
        break;
    }
    from += width;
  }
}

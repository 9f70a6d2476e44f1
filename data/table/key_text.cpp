// The key text of a record for a table's current index, as the index holds
// it: character segments blank-padded to their length, a date with its
// century, a number right-aligned in its field's width.
#include <cstring>

#include "data/table/table_internal.h"

namespace {

template <class T>
T load(const void* at) {
  T value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

// The value of a numeric key segment, read by the key's kind.
double key_value(const std::uint8_t* at, std::int16_t kind, std::int16_t length) {
  switch (kind) {
    case data::kIntegerKey:
      return length == 2 ? double(load<std::int16_t>(at)) : double(load<std::int32_t>(at));
    case data::kInt32Key:
      return load<std::int32_t>(at);
    default:
      return load<double>(at);
  }
}

}  // namespace

std::int16_t TBL_KEY(std::int16_t handle, const void* record, char* key) {
  std::memset(key, ' ', data::kKeyTextSize);
  const TBL_SLOT* slot = data::open_table(handle);
  if (slot == nullptr) return 0;
  const TBL_INDEX& index = slot->indexes[slot->current_index];
  const auto* bytes = static_cast<const std::uint8_t*>(record);
  const TBL_INDEX::Segment& first = index.segments[0];

  if (index.numeric != data::kCharacterKey) {
    const TBL_FIELD* field = data::field_at(*slot, first.offset);
    if (first.length == 0 || field == nullptr) return 0;
    data::format_numeric(key_value(bytes + first.offset, index.numeric, first.length), field->width,
                         field->decimals, key);
    return field->width;
  }

  const TBL_FIELD* first_field = data::field_at(*slot, first.offset);
  const bool date = first_field != nullptr && first_field->type == data::kDate;
  int length = 0;
  for (const TBL_INDEX::Segment& segment : index.segments) {
    if (segment.length == 0) break;
    const int adds = segment.length + (date ? 2 : 0);
    if (length + adds > data::kKeyTextSize) break;
    const std::uint8_t* text = bytes + segment.offset;
    const void* nul = std::memchr(text, 0, std::size_t(segment.length));
    const std::size_t used = nul != nullptr ? std::size_t(static_cast<const std::uint8_t*>(nul) - text)
                                            : std::size_t(segment.length);
    char* to = key + length;
    if (!date) {
      std::memcpy(to, text, used);  // the blanks are there already
    } else if (used > 0) {
      // "19", the date's characters, then '0' for the rest (a date given
      // in part finds the first date it begins); an empty date stays
      // blank, as the file stores it.
      to[0] = '1';
      to[1] = '9';
      std::memcpy(to + 2, text, used);
      std::memset(to + 2 + used, '0', std::size_t(segment.length) - used);
    }
    length += adds;
  }
  return std::int16_t(length);
}

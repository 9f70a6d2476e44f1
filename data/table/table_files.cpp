// The files of a table: creating the data file and its index files,
// opening the indexes, and checking an open data file against the
// program's description.
#include <cctype>
#include <string>
#include <vector>

#include "data/table/file_fields.h"
#include "data/table/table_internal.h"
#include "runtime/services/message_line.h"

namespace {

// The entries of the key that starts at `keys`: up to and including the
// first one without continuation (or the end of the list).
int key_entries(const TBL_KEYSEG* keys) {
  int n = 0;
  while (keys[n].offset != -1) {
    ++n;
    if (keys[n - 1].continuation == 0) break;
  }
  return n;
}

}  // namespace

namespace data {

std::string index_file_name(const char* table_name, int index) {
  return std::string(table_name).substr(0, 7) + std::to_string(index) + ".NTX";
}

std::string key_expression(const TBL_SLOT& slot, const TBL_KEYSEG* keys) {
  std::string expression;
  const int entries = key_entries(keys);
  for (int i = 0; i < entries; ++i) {
    const TBL_FIELD* field = field_at(slot, keys[i].offset);
    if (field == nullptr) continue;
    if (!expression.empty()) expression += '+';
    expression += data::file_field_name(field->name);
  }
  return expression;
}

}  // namespace data

std::int16_t TBL_IXCRTE(std::int16_t handle, const TBL_KEYSEG* keys) {
  TBL_SLOT& slot = *data::open_table(handle);
  xbase::Kit& kit = data::kit();
  int created = 0;
  for (const TBL_KEYSEG* key = keys; key->offset != -1 && created < 64; key += key_entries(key)) {
    const std::string name = data::file_path(data::index_file_name(slot.name, created + 1));
    const int index = kit.create_index(name, data::key_expression(slot, key), false);
    if (index == xbase::Kit::kFailed) {
      TBL_ERROR(handle, kit.last_error(), "IXCRTE");
      return data::kTblReported;
    }
    slot.indexes[created++].handle = std::int16_t(index);
  }
  return std::int16_t(created);
}

std::int16_t TBL_IXOPEN(std::int16_t handle, const TBL_KEYSEG* keys) {
  TBL_SLOT& slot = *data::open_table(handle);
  xbase::Kit& kit = data::kit();
  int opened = 0;
  for (const TBL_KEYSEG* key = keys; key->offset != -1 && opened < 64; key += key_entries(key)) {
    TBL_INDEX& entry = slot.indexes[opened];
    const int entries = key_entries(key);
    for (int s = 0; s < 3; ++s)
      entry.segments[s] = s < entries ? TBL_INDEX::Segment{key[s].offset, key[s].length} : TBL_INDEX::Segment{0, 0};
    entry.numeric = key[entries - 1].numeric;
    const int index = kit.open_index(data::file_path(data::index_file_name(slot.name, opened + 1)));
    if (index == xbase::Kit::kFailed) {
      TBL_ERROR(handle, kit.last_error(), "IXOPEN");
      return data::kTblReported;
    }
    entry.handle = std::int16_t(index);
    ++opened;
  }
  return std::int16_t(opened);
}

std::int16_t TBL_CREATE(std::int16_t handle, const TBL_KEYSEG* keys, std::int16_t mode) {
  TBL_SLOT& slot = *data::open_table(handle);
  xbase::Kit& kit = data::kit();
  const std::vector<xbase::FieldSpec> specs = data::file_fields(slot.fields, slot.field_count);
  // The data file and its indexes are made beside their names and take
  // them together only when every one was made: a creation that fails part
  // way leaves nothing, so a later open creates the table again.
  const int file = kit.create_data(data::file_path(std::string(slot.name) + ".DBF"), specs,
                                   mode == data::kAlwaysCreate, true);
  if (file == xbase::Kit::kFailed) return TBL_ERROR(handle, kit.last_error(), "CRT 1");
  slot.data_handle = std::int16_t(file);
  const std::int16_t created = TBL_IXCRTE(handle, keys);
  // The new files are closed again, so that opening finds and checks them
  // like those of an existing table, shared with other programs.
  kit.select_data(file);
  slot.data_handle = -1;
  if (created < 1) {
    kit.close();
    return data::kTblReported;
  }
  if (kit.install() != xbase::Kit::kDone) return TBL_ERROR(handle, kit.last_error(), "CRT 1");
  return data::kTblOk;
}

std::int16_t TBL_LNGCHK(std::int16_t handle, const TBL_KEYSEG* keys) {
  TBL_SLOT& slot = *data::open_table(handle);
  xbase::Kit& kit = data::kit();
  int length = 1;
  for (int i = 0; i < slot.field_count; ++i) length += data::file_width(slot.fields[i]);
  slot.file_record_length = std::int16_t(length);

  const int in_file = kit.record_length();
  if (in_file == xbase::Kit::kFailed) return TBL_ERROR(handle, kit.last_error(), "LNGCHK");
  if (in_file != length) {
    ERRMSG("Record Length Change in Existing Datafile %s", slot.name);
    return data::kTblReported;
  }
  for (int number = 1; number <= slot.field_count && number <= data::kMaxFields; ++number) {
    const int reference = kit.field_by_number(number);
    if (reference == xbase::Kit::kFailed) {
      ERRMSG("Field reference error in %s", data::file_field_name(slot.fields[number - 1].name).c_str());
      return data::kTblReported;
    }
    slot.field_references[number - 1] = std::int16_t(reference);
  }
  if (TBL_IXOPEN(handle, keys) <= 0) {
    ERRMSG("Index File-Open Failure");
    return data::kTblReported;
  }
  return data::kTblOk;
}

// Opening, selecting and closing tables: the life of an entry of the
// open-table list.
#include <algorithm>
#include <cstring>
#include <string>

#include "data/table/table_internal.h"
#include "platform/files/file_system.h"
#include "runtime/services/message_line.h"

namespace {

// Marks a free entry in use for the table, with no data file and no index yet.
void take_entry(TBL_SLOT& slot, const std::string& name, std::int16_t record_length, std::int16_t field_count,
                const TBL_FIELD* fields) {
  slot = TBL_SLOT{};
  slot.in_use = 1;
  slot.data_handle = -1;
  slot.current_index = 0;
  slot.record_length = record_length;
  std::strncpy(slot.name, name.c_str(), sizeof slot.name - 1);
  slot.field_count = field_count;
  slot.fields = fields;
  for (TBL_INDEX& index : slot.indexes) index.handle = -1;
  std::fill(std::begin(slot.field_references), std::end(slot.field_references), std::int16_t(-1));
}

// A table that only reads tells the damage a writer would have mended at its
// open, and how to mend it: its indexes built again from the records (and
// the header's count with them).
void tell_damage(const TBL_SLOT& slot) {
  const xbase::Table* table = data::kit().current_table();
  if (table == nullptr || table->damage().empty()) return;
  for (const std::string& finding : table->damage()) ERRMSG("%s", runtime::message_with_reason("Damaged: ", finding).c_str());
  const std::string indexes = std::string(slot.name).substr(0, 7) + "?.NTX";
  ERRMSG("Mend it with: xbtool reindex %s.DBF %s", slot.name, indexes.c_str());
}

}  // namespace

std::int16_t TBL_OPEN(const char* name, std::int16_t record_length, std::int16_t mode, const TBL_KEYSEG* keys,
                      std::int16_t field_count, const TBL_FIELD* fields) {
  std::string table = name != nullptr ? name : "";
  table = table.substr(0, table.find('.'));

  auto list = data::open_table_list();
  const auto free_entry = std::find_if(list.begin(), list.end(), [](const TBL_SLOT& s) { return s.in_use == 0; });
  if (free_entry == list.end()) {
    ERRMSG("Max Number of Open Files Exceeded");
    return data::kTblReported;
  }
  const auto handle = std::int16_t(free_entry - list.begin());
  TBL_SLOT& slot = *free_entry;
  take_entry(slot, table, record_length, field_count, fields);
  data::reserve_work_area(std::size_t(std::max<std::int16_t>(record_length, 0)));
  const std::string data_file = std::string(slot.name) + ".DBF";

  if (mode == data::kAlwaysCreate) TBL_CREATE(handle, keys, mode);  // an existing table is replaced
  if (!platform::file_system().exists(data::file_path(data_file))) {
    // No data file is open: the missing table reads "Can't Find File".
    if (mode == data::kMustExist) return TBL_ERROR(handle, xbase::kNoDataFile, "OPEN2");
    if (TBL_CREATE(handle, keys, mode) != data::kTblOk) return data::kTblReported;
  }
  xbase::Kit& kit = data::kit();
  const int file = kit.open_data(data::file_path(data_file));
  if (file == xbase::Kit::kFailed) return TBL_ERROR(handle, kit.last_error(), "OPEN1");
  slot.data_handle = std::int16_t(file);
  if (TBL_LNGCHK(handle, keys) != data::kTblOk) return data::kTblReported;
  kit.select_data(file);
  tell_damage(slot);
  return handle;
}

std::int16_t TBL_SELINX(std::int16_t handle, std::int16_t index) {
  TBL_SLOT* slot = data::open_table(handle);
  if (slot == nullptr) return data::kTblNotDataFile;
  xbase::Kit& kit = data::kit();
  if (kit.select_data(slot->data_handle) != xbase::Kit::kDone) return TBL_ERROR(handle, kit.last_error(), "SEL_INX1");
  const bool known = index >= 1 && index <= 64;
  if (known) slot->current_index = std::int16_t(index - 1);
  if (kit.select_index(known ? slot->indexes[index - 1].handle : -1) != xbase::Kit::kDone)
    return TBL_ERROR(handle, kit.last_error(), "SEL_INX2");
  return data::kTblOk;
}

std::int16_t TBL_CLOSE(std::int16_t handle) {
  TBL_SLOT* slot = data::open_table(handle);
  if (slot == nullptr) return data::kTblNotDataFile;
  xbase::Kit& kit = data::kit();
  // The table closed is this one, whichever the kit had current.
  if (kit.select_data(slot->data_handle) != xbase::Kit::kDone || kit.close() != xbase::Kit::kDone)
    return TBL_ERROR(handle, kit.last_error(), "CLOSE");
  slot->in_use = 0;
  return data::kTblOk;
}

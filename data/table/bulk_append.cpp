#include "data/table/bulk_append.h"

#include <cstring>

#include "data/table/table_internal.h"

namespace data {
namespace {

constexpr std::uint32_t kBatchRecords = 512;  // under 1 MiB of recipe records a write
constexpr const char* kTag = "BULKADD";

}  // namespace

BulkAppend::BulkAppend(std::int16_t handle) : handle_(handle) {
  TBL_SLOT* slot = open_table(handle);
  if (slot == nullptr) {
    result_ = kTblNotDataFile;
    return;
  }
  if (const std::int16_t selected = TBL_SELINX(handle, std::int16_t(slot->current_index + 1))) {
    result_ = selected;
    return;
  }
  // The record buffer is blanked here, once: TBL_PACK fills every field
  // after the deletion flag, so the buffer needs nothing more per record.
  // No navigation of the kit may run during the load: on a shared table it
  // takes the load's own journal for a dead writer's change and settles it
  // (undoes and clears it), and the rest of the load would go unjournalled.
  if (kit().go(0) == xbase::Kit::kFailed) {
    result_ = TBL_ERROR(handle, kit().last_error(), kTag);
    return;
  }
  xbase::Table* table = kit().current_table();
  const xbase::Status begun = table->begin_load();
  if (!begun.ok()) {
    result_ = TBL_ERROR(handle, begun, kTag);
    return;
  }
  open_ = true;
  record_length_ = std::size_t(table->record_length());
  batch_.reserve(kBatchRecords * record_length_);
}

BulkAppend::~BulkAppend() { abandon(); }

std::int16_t BulkAppend::failed(std::int16_t result) {
  abandon();
  result_ = result;
  return result;
}

std::int16_t BulkAppend::add(const void* record) {
  if (!open_) return result_ != kTblOk ? result_ : std::int16_t(kTblNotDataFile);
  xbase::Kit& kit = data::kit();
  if (kit.select_data(open_table(handle_)->data_handle) != xbase::Kit::kDone) {
    return failed(TBL_ERROR(handle_, kit.last_error(), kTag));
  }
  TBL_PACK(handle_, record);
  const std::uint8_t* packed = kit.record_buffer();
  batch_.insert(batch_.end(), packed, packed + record_length_);
  if (++pending_ == kBatchRecords) return write_batch();
  return kTblOk;
}

std::int16_t BulkAppend::write_batch() {
  if (pending_ == 0) return kTblOk;
  xbase::Table* table = kit().current_table();
  const xbase::Status written = table->load_records(batch_, pending_);
  batch_.clear();
  pending_ = 0;
  if (!written.ok()) {
    open_ = false;  // the kit has put the table back
    result_ = TBL_ERROR(handle_, written, kTag);
    return result_;
  }
  return kTblOk;
}

std::int16_t BulkAppend::finish() {
  if (!open_) return result_ != kTblOk ? result_ : std::int16_t(kTblNotDataFile);
  if (kit().select_data(open_table(handle_)->data_handle) != xbase::Kit::kDone) {
    return failed(TBL_ERROR(handle_, kit().last_error(), kTag));
  }
  if (const std::int16_t written = write_batch()) return written;
  const xbase::Status ended = kit().current_table()->end_load();
  open_ = false;
  if (!ended.ok()) result_ = TBL_ERROR(handle_, ended, kTag);
  return result_;
}

void BulkAppend::abandon() {
  if (!open_) return;
  open_ = false;
  TBL_SLOT* slot = open_table(handle_);
  if (slot == nullptr || kit().select_data(slot->data_handle) != xbase::Kit::kDone) return;
  kit().current_table()->cancel_load();
}

}  // namespace data

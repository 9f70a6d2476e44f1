/*
 * Keeps the captured names in a scratch table with an index, both reached through one kit object
 * and the handles it gives. Setting up must succeed before records are added or read, and it
 * leaves the table empty, so names from an earlier run do not mix in. Reading walks either the
 * index or the record numbers, and a negative handle means that nothing is open.
 */
#include "tagsheet/listing_table.h"

#include <cstring>

#include "platform/files/file_system.h"
#include "tagsheet/work_file_path.h"

namespace tagsheet {
namespace {

constexpr char kNameField[] = "NAME";

}  // namespace

// The listing table is made and erased by the program itself: a scratch
// table, never flushed.
ListingTable::ListingTable() : kit_(nullptr, xbase::Sharing::kExclusive, xbase::Durability::kScratch) {}

ListingTable::~ListingTable() { close(); }

// Reads the kit's last status, so call it before any other kit call can replace that status.
platform::Status ListingTable::failure(std::string_view doing) const {
  // The kit's reason names the file it was at (at times the one it builds
  // beside the table's): the words after it.
  return platform::Error{0, std::string(doing) + ": " + platform::bare_reason(kit_.last_status().reason())};
}

platform::Status ListingTable::set_up() {
  const std::string table = work_file_path(kTableFile);
  const std::string index = work_file_path(kIndexFile);
  if (!platform::file_system().exists(table)) {
    const xbase::FieldSpec fields[] = {{kNameField, 'C', kNameWidth, 0}};
    data_ = kit_.create_data(table, fields, false);
  } else {
    data_ = kit_.open_data(table);
  }
  if (data_ < 0) return failure("cannot open " + std::string(kTableFile));
  index_ = platform::file_system().exists(index) ? kit_.open_index(index) : kit_.create_index(index, kNameField);
  if (index_ < 0 || kit_.select_index(index_) < 0) return failure("cannot open " + std::string(kIndexFile));
  return empty();
}

platform::Status ListingTable::append(std::string_view name) {
  std::uint8_t* record = kit_.record_buffer();
  if (record == nullptr) return failure("cannot add to " + std::string(kTableFile));
  // Blanks the whole buffer first, so nothing of the record last held there remains: a name of 12
  // characters is followed by 48 blanks.
  std::memset(record, ' ', static_cast<std::size_t>(kit_.record_length()));
  const std::string_view kept = name.substr(0, kNameWidth);
  std::memcpy(record + kit_.field(0)->offset, kept.data(), kept.size());
  if (kit_.write(0) != xbase::Kit::kDone) return failure("cannot add to " + std::string(kTableFile));
  return {};
}

long ListingTable::count() { return kit_.record_count(); }

platform::Result<std::vector<std::string>> ListingTable::names(bool name_order) {
  std::vector<std::string> names;
  // Copies the name out of the kit's record buffer, which holds one record at a time; call it only
  // after a move to a record has succeeded.
  const auto take = [&] {
    const std::uint8_t* record = kit_.record_buffer();
    names.emplace_back(reinterpret_cast<const char*>(record + kit_.field(0)->offset), kNameWidth);
  };
  if (name_order) {
    int step = kit_.first();
    for (; step == xbase::Kit::kDone || step == xbase::Kit::kMoved; step = kit_.skip(1)) take();
    // A negative step is a failure; another step that ends the loop just means there are no more
    // records.
    if (step < 0) return failure("cannot read " + std::string(kTableFile)).error();
    return names;
  }
  const long records = kit_.record_count();
  for (long record = 1; record <= records; ++record) {
    if (kit_.go(record) != xbase::Kit::kDone) return failure("cannot read " + std::string(kTableFile)).error();
    take();
  }
  return names;
}

platform::Status ListingTable::empty() {
  const long records = kit_.record_count();
  if (records < 0) return failure("cannot read " + std::string(kTableFile));
  if (records == 0) return {};
  for (long record = 1; record <= records; ++record) {
    if (kit_.remove(record) < 0) return failure("cannot empty " + std::string(kTableFile));
  }
  // Removing leaves the record numbers as they are, which lets the loop count straight up; packing
  // then takes the records out.
  if (kit_.pack() != xbase::Kit::kDone) return failure("cannot pack " + std::string(kTableFile));
  return {};
}

void ListingTable::close() {
  if (data_ >= 0 && kit_.select_data(data_) == 0) kit_.close();
  // Resetting the handles makes a second call, such as the destructor's after an explicit close,
  // do nothing.
  data_ = index_ = -1;
}

}  // namespace tagsheet

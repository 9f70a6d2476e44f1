// Moving through a table: records by number, first and last, seeks and
// skips in physical or index order.
#include "xbase/table/table.h"

#include <algorithm>
#include <cstring>

#include "xbase/data_file/dbf_format.h"

namespace xbase {

void Table::unload() { record_[0] = 0; }

Status Table::load(uint32_t r) {
  Status s = read_record(r, record_);
  if (!s.ok()) {
    unload();
    return s;
  }
  // Any flag but '*' is a live record, as other xBase readers take it
  // (xbtool check reports such flags).
  if (record_[0] != dbf::kDeleted) record_[0] = dbf::kLive;
  recno_ = r;
  at_end_ = false;
  return Status();
}

Status Table::go(uint32_t r, bool* exists) {
  *exists = false;
  Status noticed = notice_changes();
  if (!noticed.ok()) return noticed;
  at_end_ = false;
  if (r > count_ && sharing_ == Sharing::kShared) {
    Status s = refresh_count();
    if (!s.ok()) return s;
  }
  if (r == 0 || r > count_) {
    std::fill(record_.begin(), record_.end(), uint8_t(' '));
    recno_ = 0;
    return Status();
  }
  Status s = load(r);
  if (s.ok()) *exists = true;
  return s;
}

Status Table::select_index(int number) {
  if (number < -1 || number >= int(indexes_.size())) return Status(kNoIndex, "no index number " + std::to_string(number));
  selected_ = number;
  return Status();
}

Status Table::load_from_cursor(Index& ix, bool* found, int direction) {
  *found = false;
  if (ix.where() == Index::Where::kOn && ix.recno() > count_) {
    Status s = refresh_count();
    if (!s.ok()) return s;
  }
  // Entries of records the data file no longer holds (it was cut short
  // behind the index) are passed over; the open's check rebuilds such an
  // index where the files may be written.
  while (ix.where() == Index::Where::kOn && (ix.recno() > count_ || ix.recno() == 0)) {
    Status s = direction < 0 ? ix.prev() : ix.next();
    if (!s.ok()) return s;
  }
  if (ix.where() != Index::Where::kOn) {
    unload();
    at_end_ = ix.where() == Index::Where::kAfterLast;
    recno_ = at_end_ ? count_ + 1 : 0;
    return Status();
  }
  Status s = load(ix.recno());
  if (!s.ok()) return s;
  *found = true;
  if (direction > 0) read_ahead(ix.next_recno_on_page());
  return s;
}

template <class Body>
Status Table::read_with(Index& ix, Body body) {
  Status s = notice_changes();
  if (!s.ok()) return s;
  s = ix.begin_read(true);
  if (s.ok()) s = body();
  ix.end_read();
  if (s.number() != Index::kRetryLocked) return s;
  s = ix.begin_read(false);
  if (s.ok()) s = body();
  ix.end_read();
  return s;
}

Status Table::first(bool* found) {
  *found = false;
  if (selected_ < 0) {
    Status s = record_count(&count_);
    if (!s.ok()) return s;
    return go(1, found);
  }
  Index& ix = *indexes_[size_t(selected_)];
  return read_with(ix, [&] {
    Status s = ix.first();
    return s.ok() ? load_from_cursor(ix, found) : s;
  });
}

Status Table::last(bool* found) {
  *found = false;
  if (selected_ < 0) {
    Status s = record_count(&count_);
    if (!s.ok()) return s;
    return go(count_, found);
  }
  Index& ix = *indexes_[size_t(selected_)];
  return read_with(ix, [&] {
    Status s = ix.last();
    return s.ok() ? load_from_cursor(ix, found, -1) : s;
  });
}

Status Table::seek(std::string_view text, SeekResult* result) {
  *result = SeekResult::kNone;
  if (selected_ < 0) return Status(kSeekWithoutIndex, "seek on " + path_ + " with no index selected");
  Index& ix = *indexes_[size_t(selected_)];
  const size_t ks = ix.key_size();
  size_t length = std::min(text.size(), ks);
  const uint8_t* key = reinterpret_cast<const uint8_t*>(text.data());
  return read_with(ix, [&] {
    bool equal = false;
    Status s;
    if (length < ks) {
      s = seek_short(ix, key, length, result);
    } else {
      s = ix.seek(key, ks, &equal);
      *result = equal ? SeekResult::kEqual : ix.where() == Index::Where::kOn ? SeekResult::kAfter : SeekResult::kNone;
    }
    bool found;
    return s.ok() ? load_from_cursor(ix, &found) : s;
  });
}

// A short text: an equal key (the text padded with blanks) first, else the
// first key that begins with the text or lies above it. The first key that
// begins with the text is found first: the keys equal to the padded text
// lie among those that begin with it, so when that key is the padded text
// or lies above it, it answers both; only a key below the padded text (a
// byte below a blank after the text) needs a seek of the padded text.
Status Table::seek_short(Index& ix, const uint8_t* text, size_t length, SeekResult* result) {
  const size_t ks = ix.key_size();
  bool begins = false;
  Status s = ix.seek(text, length, &begins);
  if (!s.ok()) return s;
  *result = begins ? SeekResult::kPrefix : ix.where() == Index::Where::kOn ? SeekResult::kAfter : SeekResult::kNone;
  if (!begins) return s;
  seek_key_.assign(ks, ' ');
  std::memcpy(seek_key_.data(), text, length);
  const int c = ix.compare(ix.key(), seek_key_.data(), ks);
  if (c == 0) *result = SeekResult::kEqual;
  if (c >= 0) return s;
  bool equal = false;
  s = ix.seek(seek_key_.data(), ks, &equal);
  if (s.ok() && equal) *result = SeekResult::kEqual;
  else if (s.ok()) s = ix.seek(text, length, &begins);
  return s;
}

Status Table::seek(double value, SeekResult* result) {
  *result = SeekResult::kNone;
  if (selected_ < 0) return Status(kSeekWithoutIndex, "seek on " + path_ + " with no index selected");
  Index& ix = *indexes_[size_t(selected_)];
  if (ix.expression().kind() != KeyKind::kNumeric)
    return Status(kBadArgument, "numeric seek in index " + ix.path() + ", which is not numeric");
  std::vector<uint8_t> key(ix.key_size());
  numeric_key_from_value(value, int(ix.key_size()), ix.expression().decimals(), key.data());
  return read_with(ix, [&] {
    bool equal = false;
    Status s = ix.seek(key.data(), key.size(), &equal);
    *result = equal ? SeekResult::kEqual : ix.where() == Index::Where::kOn ? SeekResult::kAfter : SeekResult::kNone;
    bool found;
    return s.ok() ? load_from_cursor(ix, &found) : s;
  });
}

Status Table::position_in_index(Index& ix) {
  if (ix.where() == Index::Where::kOn && ix.recno() == recno_) return Status();
  std::vector<uint8_t> rec(record_.size());
  Status s = read_record(recno_, rec);
  if (s.number() == kDamagedRecord) return Status(kNoRecord, "record " + std::to_string(recno_) + " no longer exists");
  if (!s.ok()) return s;
  std::vector<uint8_t> key(ix.key_size());
  ix.expression().make_key(rec.data(), key.data());
  bool found = false;
  s = ix.locate(key.data(), recno_, &found);
  if (!s.ok()) return s;
  if (!found)
    return Status(kIndexMissingKey, "index " + ix.path() + " is missing the key of record " + std::to_string(recno_));
  return Status();
}

Status Table::skip(int direction, SkipResult* result) {
  *result = SkipResult::kMoved;
  const int step = direction > 0 ? 1 : -1;
  for (int n = direction > 0 ? direction : -direction; n > 0 && *result == SkipResult::kMoved; --n) {
    Status s = selected_ < 0 ? step_physical(step, result) : step_in_index(step, result);
    if (!s.ok()) return s;
  }
  return Status();
}

Status Table::step_physical(int step, SkipResult* result) {
  Status s = record_count(&count_);
  if (!s.ok()) return s;
  bool exists = false;
  if (at_end_ || recno_ > count_) {
    if (step > 0) {
      *result = SkipResult::kAfterLast;
      return Status();
    }
    if (count_ == 0) {
      *result = SkipResult::kBeforeFirst;
      return Status();
    }
    return go(count_, &exists);
  }
  if (recno_ == 0) return Status(kNoRecord, "skip in " + path_ + " without a current record");
  if (step > 0 && recno_ + 1 > count_) {
    unload();
    at_end_ = true;
    recno_ = count_ + 1;
    *result = SkipResult::kAfterLast;
    return Status();
  }
  if (step < 0 && recno_ == 1) {
    *result = SkipResult::kBeforeFirst;
    return go(1, &exists);
  }
  return go(recno_ + uint32_t(step), &exists);
}

Status Table::step_in_index(int step, SkipResult* result) {
  Index& ix = *indexes_[size_t(selected_)];
  bool found = false;
  Status s = read_with(ix, [&] {
    *result = SkipResult::kMoved;   // a read run again starts afresh
    if (at_end_ && step > 0) {
      *result = SkipResult::kAfterLast;
      return Status();
    }
    if (!at_end_ && recno_ == 0) return Status(kNoRecord, "skip in " + path_ + " without a current record");
    Status s;
    if (at_end_) {
      s = ix.last();
    } else {
      s = position_in_index(ix);
      if (s.ok()) s = step > 0 ? ix.next() : ix.prev();
    }
    if (s.ok() && ix.where() == Index::Where::kBeforeFirst) {
      // Stepped back past the first key: stays on the first record.
      *result = SkipResult::kBeforeFirst;
      s = ix.first();
      return s.ok() ? load_from_cursor(ix, &found) : s;
    }
    return s.ok() ? load_from_cursor(ix, &found, step) : s;
  });
  if (s.ok() && *result == SkipResult::kMoved && !found)
    *result = at_end_ ? SkipResult::kAfterLast : SkipResult::kBeforeFirst;
  return s;
}

Status Table::next_in_group(bool* more) {
  *more = false;
  if (selected_ < 0) return Status(kSeekWithoutIndex, "group step in " + path_ + " with no index selected");
  Index& ix = *indexes_[size_t(selected_)];
  return read_with(ix, [&] { return step_in_group(ix, more); });
}

Status Table::step_in_group(Index& ix, bool* more) {
  *more = false;   // a read run again starts afresh
  if (at_end_ || recno_ == 0) return Status();
  Status s = position_in_index(ix);
  if (!s.ok()) return s;
  group_key_.assign(ix.key(), ix.key() + ix.key_size());
  s = ix.next();
  if (!s.ok()) return s;
  if (ix.where() != Index::Where::kOn || ix.compare(ix.key(), group_key_.data(), group_key_.size()) != 0)
    return ix.prev();   // back on the current entry
  *more = true;
  bool found;
  return load_from_cursor(ix, &found);
}

}  // namespace xbase

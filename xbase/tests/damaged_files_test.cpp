// Damaged and foreign index files: each gives an error number with a reason
// (never a crash or a hang) and a finding of the checker.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "xbase/check/check.h"
#include "xbase/files/endian.h"
#include "xbase/index/index_page.h"
#include "xbase/index/ntx_format.h"
#include "xbase/testing/test_support.h"

namespace xbase {
namespace {

using test::TempDir;

class DamagedIndex : public ::testing::Test {
 protected:
  void SetUp() override {
    std::unique_ptr<Table> t;
    ASSERT_TRUE(Table::create(data(), test::small_fields(), true, TableOptions{Sharing::kExclusive, nullptr}, &t).ok());
    std::vector<uint8_t> batch;
    for (int i = 0; i < 300; ++i) {
      test::fill_small(*t, i % 50, "n" + std::to_string(i), "c");
      batch.insert(batch.end(), t->record(), t->record() + t->record_length());
    }
    ASSERT_TRUE(t->append_records(batch, 300).ok());
    int n;
    ASSERT_TRUE(t->create_index(index(), "NAME", false, &n).ok());
    t->close();
    good_ = test::read_file(index());
    root_ = get_le32(&good_[4]);
    ASSERT_NE(page::child(&good_[root_], 0), 0u);   // an interior root
  }
  std::string data() const { return dir_.path("T.DBF"); }
  std::string index() const { return dir_.path("T.NTX"); }
  // The table access: open, then walk the whole index.
  Status open_and_walk() {
    std::unique_ptr<Table> t;
    Status s = Table::open(data(), TableOptions{Sharing::kShared, nullptr}, &t);
    int n;
    if (s.ok()) s = t->open_index(index(), &n);
    if (s.ok()) s = t->select_index(n);
    bool found = false;
    if (s.ok()) s = t->first(&found);
    while (s.ok() && found) {
      SkipResult r;
      s = t->skip(1, &r);
      found = r == SkipResult::kMoved;
    }
    // Moves after a failed one start from a cursor the failure may have
    // left half moved: they must fail or move, never read past a page.
    if (t && t->select_index(n).ok()) {
      SeekResult sr;
      SkipResult r;
      for (const char* key : {"n5", "n299", "a", "z"}) {
        t->seek(key, &sr);
        for (int i = 0; i < 3; ++i) t->skip(1, &r);
        t->skip(-1, &r);
      }
    }
    return s;
  }
  uint64_t slot_of(uint32_t page_at, int i) { return page_at + get_le16(&good_[page_at + 2 + 2 * i]); }

  TempDir dir_;
  std::vector<uint8_t> good_;
  uint32_t root_ = 0;
};

TEST_F(DamagedIndex, EachDamageGivesItsErrorAndAFinding) {
  struct Case {
    const char* what;
    int error;
    std::function<void()> damage;
  } cases[] = {
      {"signature", kNotIndexFile, [&] { test::patch_le16(index(), 0, 0x4242); }},
      {"FOR condition", kUnsupportedIndex, [&] { test::patch_le16(index(), 0, 0x0007); }},
      {"root outside the file", kNotIndexFile, [&] { test::patch_le32(index(), 4, 1024 * 999); }},
      {"root not a page offset", kNotIndexFile, [&] { test::patch_le32(index(), 4, 1500); }},
      {"item size", kNotIndexFile, [&] { test::patch_le16(index(), 12, 99); }},
      {"max items beyond a page", kNotIndexFile, [&] { test::patch_le16(index(), 18, 200); }},
      {"key length not the field's", kKeyLengthMismatch, [&] {
         test::patch_le16(index(), 12, 19);
         test::patch_le16(index(), 14, 11);
         test::patch_le16(index(), 18, 46);
       }},
      {"expression names a missing field", kUnknownField, [&] { test::patch_file(index(), 22, {'P', 'R', 'I', 'C', 'E', 0}); }},
      {"child outside the file", kDamagedIndex, [&] { test::patch_le32(index(), slot_of(root_, 1), 1024 * 5000); }},
      {"child linked to the root (a loop)", kDamagedIndex, [&] { test::patch_le32(index(), slot_of(root_, 0), root_); }},
      {"key count above the maximum", kDamagedIndex, [&] { test::patch_le16(index(), page::child(&good_[root_], 0), 77); }},
      {"offset table naming one slot twice", kDamagedIndex, [&] {
         uint32_t leaf = page::child(&good_[root_], 0);
         test::patch_le16(index(), leaf + 4, get_le16(&good_[leaf + 2]));
       }},
      {"file cut short (the root is written last)", kNotIndexFile, [&] { test::truncate_file(index(), good_.size() - 3 * 1024); }},
      // An entry naming a record beyond the data file is passed over.
      {"record number beyond the data file", 0, [&] {
         uint32_t leaf = page::child(&good_[root_], 0);   // its second key: not the first or last record's
         test::patch_le32(index(), slot_of(leaf, 1) + 4, 7777);
       }},
  };
  for (const Case& c : cases) {
    test::write_file(index(), good_);
    c.damage();
    Status s = open_and_walk();
    EXPECT_EQ(s.number(), c.error) << c.what << ": " << s.reason();
    if (c.error != 0) {
      EXPECT_FALSE(s.reason().empty());
    }
    std::vector<std::string> findings;
    check_index(posix_file_system(), data(), index(), &findings);
    EXPECT_FALSE(findings.empty()) << c.what;
  }
  test::write_file(index(), good_);
  EXPECT_TRUE(open_and_walk().ok());
}

// Interior pages that lead to one leaf along many paths (no loop, so no
// depth limit trips): a walk would visit the leaf again and again, many
// times more steps than keys over a few levels. The walk stops at the page
// reached a second time, with damage named; the checker reports it too.
TEST_F(DamagedIndex, APageReachedAlongTwoPathsEndsTheWalkAsDamage) {
  const std::string numbers = dir_.path("N.NTX");
  {
    std::unique_ptr<Table> t;
    ASSERT_TRUE(Table::open(data(), TableOptions{}, &t).ok());
    int n;
    ASSERT_TRUE(t->create_index(numbers, "NUMBER", false, &n).ok());
  }
  const std::vector<uint8_t> b = test::read_file(numbers);
  const uint32_t root = get_le32(&b[4]);
  const int count = page::count(&b[root]);
  ASSERT_GE(count, 3);
  ASSERT_NE(page::child(&b[root], 0), 0u);
  // The first and last children stay (the records at both ends are found,
  // so the open takes the index as it is); the others all lead to the first.
  for (int i = 1; i < count; ++i) test::patch_le32(numbers, root + get_le16(&b[root + 2 + 2 * i]), page::child(&b[root], 0));
  std::unique_ptr<Table> t;
  ASSERT_TRUE(Table::open(data(), TableOptions{}, &t).ok());
  int n;
  ASSERT_TRUE(t->open_index(numbers, &n).ok());
  ASSERT_FALSE(t->rebuilt_at_open(n));
  ASSERT_TRUE(t->select_index(n).ok());
  bool found = false;
  Status s = t->first(&found);
  int steps = 0;
  SkipResult r = SkipResult::kMoved;
  while (s.ok() && found && r == SkipResult::kMoved && steps < 100000) {
    s = t->skip(1, &r);
    ++steps;
  }
  EXPECT_EQ(s.number(), kDamagedIndex) << s.reason() << " after " << steps << " steps";
  EXPECT_NE(s.reason().find("reached twice"), std::string::npos) << s.reason();
  EXPECT_LT(steps, 300);
  // The same backwards from the end.
  s = t->last(&found);
  steps = 0;
  while (s.ok() && found && r == SkipResult::kMoved && steps < 100000) {
    s = t->skip(-1, &r);
    ++steps;
  }
  EXPECT_EQ(s.number(), kDamagedIndex) << s.reason() << " after " << steps << " steps";
  t.reset();
  std::vector<std::string> findings;
  check_index(posix_file_system(), data(), numbers, &findings);
  ASSERT_FALSE(findings.empty());
  EXPECT_NE(findings[0].find("reached twice"), std::string::npos) << findings[0];
}

// A free page chain whose head, or a later link, is a page of the tree:
// taking it for a new page would overwrite keys. The first write that needs
// a page drops the chain (told by free_chain_damage) and grows the file;
// a hundred appends later every record is indexed once and the file is
// sound.
TEST_F(DamagedIndex, AFreeChainLeadingIntoTheTreeIsDroppedNotUsed) {
  const uint32_t leaf = page::child(&good_[root_], 1);
  const uint32_t spare = uint32_t(good_.size());   // a free page appended, linked to the leaf
  std::vector<uint8_t> free_page(1024, 0);
  const uint16_t slot = get_le16(&good_[leaf + 2]);
  std::copy(good_.begin() + leaf, good_.begin() + leaf + 2 + 2 * 50, free_page.begin());
  put_le16(&free_page[0], 0);
  put_le32(&free_page[slot], leaf);
  const std::vector<uint8_t> records = test::read_file(data());
  for (uint32_t head : {leaf, spare}) {
    std::vector<uint8_t> b = good_;
    b.insert(b.end(), free_page.begin(), free_page.end());
    put_le32(&b[8], head);
    test::write_file(index(), b);
    std::unique_ptr<Table> t;
    ASSERT_TRUE(Table::open(data(), TableOptions{}, &t).ok());
    int n;
    ASSERT_TRUE(t->open_index(index(), &n).ok());
    ASSERT_FALSE(t->rebuilt_at_open(n));
    for (int i = 0; i < 60; ++i) {
      test::fill_small(*t, i, "m" + std::to_string(i), "c");
      bool nu;
      ASSERT_TRUE(t->write(0, &nu).ok()) << i;
    }
    EXPECT_NE(t->free_chain_damage(n).find("dropped"), std::string::npos) << head;
    ASSERT_TRUE(t->select_index(n).ok());
    bool found = false;
    Status s = t->first(&found);
    std::vector<int> times(361, 0);
    SkipResult r = SkipResult::kMoved;
    while (s.ok() && found && r == SkipResult::kMoved) {
      ++times[t->record_number()];
      s = t->skip(1, &r);
    }
    EXPECT_TRUE(s.ok()) << s.reason();
    EXPECT_EQ(std::count(times.begin() + 1, times.end(), 1), 360) << head;
    t.reset();
    std::vector<std::string> findings;
    check_index(posix_file_system(), data(), index(), &findings);
    // Only the pages of the dropped chain are left over, unused.
    for (const std::string& f : findings)
      EXPECT_NE(f.find("1 pages neither in the tree nor free"), std::string::npos) << head << ": " << f;
    test::write_file(data(), records);
  }
}

TEST_F(DamagedIndex, AnIndexMissingTheLastRecordIsRebuiltAtOpen) {
  {   // another program appends without updating the index
    std::unique_ptr<Table> t;
    ASSERT_TRUE(Table::open(data(), TableOptions{}, &t).ok());
    test::fill_small(*t, 1, "late", "c");
    bool nu;
    ASSERT_TRUE(t->write(0, &nu).ok());
  }
  std::vector<std::string> findings;
  check_index(posix_file_system(), data(), index(), &findings);
  ASSERT_FALSE(findings.empty());
  std::unique_ptr<Table> t;
  ASSERT_TRUE(Table::open(data(), TableOptions{}, &t).ok());
  int n;
  ASSERT_TRUE(t->open_index(index(), &n).ok());
  EXPECT_TRUE(t->rebuilt_at_open(n));
  ASSERT_TRUE(t->select_index(n).ok());
  SeekResult r;
  ASSERT_TRUE(t->seek("late", &r).ok());
  EXPECT_EQ(r, SeekResult::kEqual);
  findings.clear();
  check_index(posix_file_system(), data(), index(), &findings);
  EXPECT_TRUE(findings.empty()) << findings[0];
}

TEST_F(DamagedIndex, TheCheckerFindsKeysThatDisagreeWithTheRecords) {
  uint32_t leaf = page::child(&good_[root_], 0);
  std::vector<uint8_t> b = good_;
  // Two entries of a leaf swapped: order broken, keys no longer their records'.
  uint64_t a = slot_of(leaf, 0) + 4, z = slot_of(leaf, 1) + 4;
  for (int i = 0; i < 4; ++i) std::swap(b[a + i], b[z + i]);
  test::write_file(index(), b);
  std::vector<std::string> findings;
  check_index(posix_file_system(), data(), index(), &findings);
  ASSERT_FALSE(findings.empty());
  EXPECT_NE(findings[0].find("differs from its fields"), std::string::npos) << findings[0];
}

// Other writers' spare offset-table entries (after the used ones) need not
// name usable slots; an insertion must not trust them.
TEST(ForeignIndex, UnusableSpareTableEntriesAreRenewedBeforeAnInsertion) {
  TempDir dir;
  std::string data = dir.path("T.DBF"), index = dir.path("T.NTX");
  {
    std::unique_ptr<Table> t;
    ASSERT_TRUE(Table::create(data, test::small_fields(), true, TableOptions{}, &t).ok());
    int n;
    ASSERT_TRUE(t->create_index(index, "NAME", false, &n).ok());
    for (const char* name : {"b", "d", "f"}) {
      test::fill_small(*t, 1, name, "c");
      bool nu;
      ASSERT_TRUE(t->write(0, &nu).ok());
    }
  }
  for (int entry = 4; entry <= 50; ++entry) test::patch_le16(index, 1024 + 2 + 2 * entry, 0xFFFF);
  std::unique_ptr<Table> t;
  ASSERT_TRUE(Table::open(data, TableOptions{}, &t).ok());
  int n;
  ASSERT_TRUE(t->open_index(index, &n).ok());
  for (const char* name : {"a", "c", "e", "g"}) {
    test::fill_small(*t, 2, name, "c");
    bool nu;
    ASSERT_TRUE(t->write(0, &nu).ok());
  }
  std::vector<std::string> findings;
  check_index(posix_file_system(), data, index, &findings);
  EXPECT_TRUE(findings.empty()) << findings[0];
}

// A descending index as another program writes it: the descending flag
// in its header and its keys in descending byte order, here in one root
// leaf of NAME keys (C 10) with the other writers' max items of 50.
std::vector<uint8_t> descending_name_index(std::vector<std::pair<std::string, uint32_t>> entries) {
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  constexpr int kKeySize = 10, kItemSize = kKeySize + 8, kMaxItems = 50;
  std::vector<uint8_t> file(2 * 1024, 0);
  put_le16(&file[0], 6);      // signature
  put_le16(&file[2], 1);      // update counter
  put_le32(&file[4], 1024);   // root page
  put_le16(&file[12], kItemSize);
  put_le16(&file[14], kKeySize);
  put_le16(&file[18], kMaxItems);
  put_le16(&file[20], kMaxItems / 2);
  std::memcpy(&file[22], "NAME", 4);
  file[280] = 1;   // descending
  uint8_t* page = &file[1024];
  put_le16(page, uint16_t(entries.size()));
  for (int i = 0; i <= kMaxItems; ++i) put_le16(page + 2 + 2 * i, uint16_t((kMaxItems + 2) * 2 + i * kItemSize));
  for (size_t i = 0; i < entries.size(); ++i) {
    uint8_t* item = page + (kMaxItems + 2) * 2 + i * kItemSize;
    put_le32(item + 4, entries[i].second);
    std::memset(item + 8, ' ', kKeySize);
    std::memcpy(item + 8, entries[i].first.data(), entries[i].first.size());
  }
  return file;
}

// Such an index opens, seeks, takes new keys in its own order through many
// page splits, and walks both ways in descending order; the checker finds
// it sound.
TEST(ForeignIndex, ADescendingIndexIsReadAndKeptInItsOrder) {
  TempDir dir;
  const std::string data = dir.path("T.DBF"), index = dir.path("T.NTX");
  const std::vector<std::string> first_names = {"Apple", "Bacon", "Banana", "Cherry", "Ba", "Date"};
  std::vector<std::pair<std::string, uint32_t>> entries;
  {
    std::unique_ptr<Table> t;
    ASSERT_TRUE(Table::create(data, test::small_fields(), true, TableOptions{}, &t).ok());
    for (const std::string& name : first_names) {
      test::fill_small(*t, 1, name, "c");
      bool nu;
      ASSERT_TRUE(t->write(0, &nu).ok());
      entries.emplace_back(name, t->record_number());
    }
  }
  test::write_file(index, descending_name_index(entries));
  std::unique_ptr<Table> t;
  ASSERT_TRUE(Table::open(data, TableOptions{}, &t).ok());
  int n;
  ASSERT_TRUE(t->open_index(index, &n).ok());
  EXPECT_FALSE(t->rebuilt_at_open(n)) << "the records agree with it";
  ASSERT_TRUE(t->select_index(n).ok());
  const struct {
    const char* text;
    SeekResult result;
    const char* found;
  } seeks[] = {
      {"Banana", SeekResult::kEqual, "Banana"}, {"Ba", SeekResult::kEqual, "Ba"},
      {"Bac", SeekResult::kPrefix, "Bacon"},    {"Car", SeekResult::kAfter, "Banana"},
      {"Bad", SeekResult::kAfter, "Bacon"},     {"A", SeekResult::kPrefix, "Apple"},
      {"0", SeekResult::kNone, ""},
  };
  for (const auto& seek : seeks) {
    SeekResult result;
    ASSERT_TRUE(t->seek(seek.text, &result).ok()) << seek.text;
    EXPECT_EQ(result, seek.result) << seek.text;
    if (seek.result != SeekResult::kNone) {
      EXPECT_EQ(test::get_field(*t, "NAME"), seek.found) << seek.text;
    }
  }
  std::vector<std::string> names(first_names);
  for (int i = 0; i < 300; ++i) {
    const std::string name = "k" + std::to_string((i * 7919) % 1000);
    test::fill_small(*t, 1, name, "c");
    bool nu;
    ASSERT_TRUE(t->write(0, &nu).ok());
    names.push_back(name);
  }
  std::sort(names.begin(), names.end(), std::greater<>());
  const auto walk = [&t](int direction) {
    std::vector<std::string> seen;
    bool found = false;
    EXPECT_TRUE((direction > 0 ? t->first(&found) : t->last(&found)).ok());
    for (SkipResult r = SkipResult::kMoved; found && r == SkipResult::kMoved;) {
      seen.insert(direction > 0 ? seen.end() : seen.begin(), test::get_field(*t, "NAME"));
      EXPECT_TRUE(t->skip(direction, &r).ok());
    }
    return seen;
  };
  EXPECT_EQ(walk(1), names);
  EXPECT_EQ(walk(-1), names);
  ASSERT_TRUE(t->reindex().ok());   // built again from the records, still descending
  EXPECT_EQ(walk(1), names);
  ASSERT_TRUE(t->close().ok());
  std::vector<std::string> findings;
  check_index(posix_file_system(), data, index, &findings);
  EXPECT_TRUE(findings.empty()) << findings[0];
  EXPECT_EQ(test::read_file(index)[280], 1) << "still descending";
}

TEST(DamagedData, TheCheckerReportsCountsSizesAndFlags) {
  TempDir dir;
  std::string path = dir.path("T.DBF");
  {
    std::unique_ptr<Table> t;
    ASSERT_TRUE(Table::create(path, test::small_fields(), true, TableOptions{}, &t).ok());
    for (int i = 0; i < 3; ++i) {
      test::fill_small(*t, i, "x", "y");
      bool nu;
      ASSERT_TRUE(t->write(0, &nu).ok());
    }
  }
  std::vector<std::string> f;
  check_data_file(posix_file_system(), path, &f);
  EXPECT_TRUE(f.empty()) << f[0];
  test::patch_le32(path, 4, 9);
  test::patch_file(path, 129 + 22, {'?'});
  test::patch_file(path, test::file_size(path), {'j', 'u', 'n', 'k'});
  check_data_file(posix_file_system(), path, &f);
  EXPECT_EQ(f.size(), 3u);
}

// An index checked against a file that is no data file (three bytes, as
// the fuzzer found it) gives the data file's finding, and no crash.
TEST(DamagedData, AnIndexCheckedAgainstNoDataFileTellsWhy) {
  TempDir dir;
  const std::string path = dir.path("T.DBF");
  test::write_file(path, std::vector<uint8_t>{0x0a, 0x08, 0x0a});
  std::vector<std::string> f;
  check_index(posix_file_system(), path, dir.path("T.NTX"), &f);
  ASSERT_FALSE(f.empty());
  EXPECT_NE(f[0].find(path), std::string::npos) << f[0];
}

// What the format refuses and the checker must report, one damage at a
// time over a sound table (fields C, N, D and L; an index): a type letter
// the format has not, field bytes that are no value of their type, an
// index's unique flag that is neither 0 nor 1.
TEST(DamagedData, TheCheckerRefusesTypesContentsAndFlagsTheFormatHasNot) {
  TempDir dir;
  const std::string path = dir.path("T.DBF"), index = dir.path("T.NTX");
  {
    std::unique_ptr<Table> t;
    const std::vector<FieldSpec> fields = {{"NAME", 'C', 6, 0}, {"QTY", 'N', 5, 1}, {"BORN", 'D', 8, 0}, {"OK", 'L', 1, 0}};
    ASSERT_TRUE(Table::create(path, fields, true, TableOptions{}, &t).ok());
    for (const char* qty : {"  2.5", "  -12", "     "}) {
      std::memset(t->record(), ' ', size_t(t->record_length()));
      test::set_field(*t, "NAME", "salt");
      test::set_field(*t, "QTY", qty);
      test::set_field(*t, "BORN", "20240229");
      test::set_field(*t, "OK", "?");
      bool nu;
      ASSERT_TRUE(t->write(0, &nu).ok());
    }
    int n;
    ASSERT_TRUE(t->create_index(index, "NAME", false, &n).ok());
  }
  const std::vector<uint8_t> good_data = test::read_file(path), good_index = test::read_file(index);
  const uint64_t record1 = 32 * 5 + 1, qty = record1 + 7, born = qty + 5, ok = born + 8;
  struct Case {
    const char* what;
    uint64_t at;
    std::vector<uint8_t> bytes;
    const char* finding;
  } cases[] = {
      {"type letter X", 32 + 11, {'X'}, "type letter 'X'"},
      {"a month 13", born, {'2', '0', '2', '4', '1', '3', '0', '1'}, "not a date"},
      {"a 29 February outside a leap year", born, {'2', '0', '2', '3', '0', '2', '2', '9'}, "not a date"},
      {"a date with dashes", born, {'2', '0', '2', '4', '-', '1', '-', '1'}, "not a date"},
      {"a quote in a number", qty, {' ', ' ', '"', '2', '7'}, "not a number"},
      {"two points in a number", qty, {' ', '1', '.', '2', '.'}, "not a number"},
      {"a logical D", ok, {'D'}, "not a logical value"},
  };
  std::vector<std::string> f;
  check_data_file(posix_file_system(), path, &f);
  check_index(posix_file_system(), path, index, &f);
  EXPECT_TRUE(f.empty()) << f[0];
  for (const Case& c : cases) {
    test::write_file(path, good_data);
    test::patch_file(path, c.at, c.bytes);
    f.clear();
    check_data_file(posix_file_system(), path, &f);
    ASSERT_EQ(f.size(), 1u) << c.what;
    EXPECT_NE(f[0].find(c.finding), std::string::npos) << c.what << ": " << f[0];
  }
  test::write_file(path, good_data);
  test::patch_file(index, ntx::kUniqueAt, {2});
  f.clear();
  check_index(posix_file_system(), path, index, &f);
  ASSERT_EQ(f.size(), 1u);
  EXPECT_NE(f[0].find("unique flag byte 2"), std::string::npos) << f[0];
}

// A data file cut short behind an intact index (the header still counts
// the records lost): the open rebuilds the index and says so, walks both
// ways see the records left, and the files check clean after the close.
TEST(DamagedData, ADataFileCutShortBehindItsIndexStaysUsable) {
  TempDir dir;
  const std::string path = dir.path("T.DBF"), index = dir.path("T.NTX");
  {
    std::unique_ptr<Table> t;
    ASSERT_TRUE(Table::create(path, test::small_fields(), true, TableOptions{}, &t).ok());
    for (const char* name : {"e", "a", "d", "b", "c"}) {
      test::fill_small(*t, 1, name, "x");
      bool nu;
      ASSERT_TRUE(t->write(0, &nu).ok());
    }
    int n;
    ASSERT_TRUE(t->create_index(index, "NAME", false, &n).ok());
  }
  auto walk = [](Table& t, int direction) {
    std::string names;
    bool found = false;
    Status s = direction > 0 ? t.first(&found) : t.last(&found);
    SkipResult r = SkipResult::kMoved;
    while (s.ok() && found && r == SkipResult::kMoved) {
      names += test::get_field(t, "NAME").substr(0, 1);
      s = t.skip(direction, &r);
    }
    EXPECT_TRUE(s.ok()) << s.reason();
    return names;
  };
  const uint64_t three = 129 + 3 * 22;
  {
    test::truncate_file(path, three);
    std::unique_ptr<Table> t;
    ASSERT_TRUE(Table::open(path, TableOptions{}, &t).ok());
    int n;
    ASSERT_TRUE(t->open_index(index, &n).ok());
    EXPECT_TRUE(t->rebuilt_at_open(n));
    ASSERT_TRUE(t->select_index(n).ok());
    EXPECT_EQ(walk(*t, 1), "ade");
    EXPECT_EQ(walk(*t, -1), "eda");
  }
  std::vector<std::string> f;
  check_data_file(posix_file_system(), path, &f);
  check_index(posix_file_system(), path, index, &f);
  for (const std::string& finding : f) ADD_FAILURE() << finding;
}

}  // namespace
}  // namespace xbase

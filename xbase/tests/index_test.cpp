// B-tree behaviour through the table: order of keys and of equal keys,
// numeric order, deep trees with removals, bulk builds of every size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <set>

#include "xbase/check/check.h"
#include "xbase/files/endian.h"
#include "xbase/index/index_build.h"
#include "xbase/index/index_page.h"
#include "platform/testing/faulty_file_system.h"
#include "xbase/testing/test_support.h"

namespace xbase {
namespace {

using test::TempDir;

class IndexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Status s = Table::create(dir_.path("T.DBF"), test::small_fields(), true, TableOptions{Sharing::kExclusive, nullptr}, &t_);
    ASSERT_TRUE(s.ok()) << s.reason();
  }
  int make_index(const std::string& file, const std::string& expr) {
    int n = -1;
    Status s = t_->create_index(dir_.path(file), expr, false, &n);
    EXPECT_TRUE(s.ok()) << s.reason();
    return n;
  }
  uint32_t append(int number, const std::string& name) {
    test::fill_small(*t_, number, name, "c");
    bool nu;
    Status s = t_->write(0, &nu);
    EXPECT_TRUE(s.ok()) << s.reason();
    return t_->record_number();
  }
  void rewrite(uint32_t r, int number, const std::string& name) {
    test::fill_small(*t_, number, name, "c");
    bool nu;
    Status s = t_->write(r, &nu);
    EXPECT_TRUE(s.ok()) << s.reason();
  }
  // Record numbers in the order of index `n`.
  std::vector<uint32_t> order(int n) {
    std::vector<uint32_t> out;
    EXPECT_TRUE(t_->select_index(n).ok());
    bool found;
    Status s = t_->first(&found);
    while (s.ok() && found) {
      out.push_back(t_->record_number());
      SkipResult r;
      s = t_->skip(1, &r);
      found = r == SkipResult::kMoved;
    }
    EXPECT_TRUE(s.ok()) << s.reason();
    return out;
  }
  std::vector<std::string> findings(const std::string& file) {
    std::vector<std::string> f;
    check_index(posix_file_system(), dir_.path("T.DBF"), dir_.path(file), &f);
    return f;
  }

  TempDir dir_;
  std::unique_ptr<Table> t_;
};

TEST_F(IndexTest, ANewKeyGoesAfterItsEquals) {
  int by_name = make_index("N.NTX", "NAME");
  append(1, "Apple");   // 1
  append(2, "Bread");   // 2
  append(3, "Apple");   // 3
  EXPECT_EQ(order(by_name), (std::vector<uint32_t>{1, 3, 2}));
  rewrite(2, 2, "Apple");   // a changed key sits at the end of its new group
  EXPECT_EQ(order(by_name), (std::vector<uint32_t>{1, 3, 2}));
  rewrite(1, 1, "Bread");
  rewrite(1, 1, "Apple");
  EXPECT_EQ(order(by_name), (std::vector<uint32_t>{3, 2, 1}));
}

// The open's check looks the last record's key up from the end; where that
// key ends a leaf other than the last, the lookup climbs out of the leaf
// and steps back into it, which is no page reached twice.
TEST_F(IndexTest, AnIndexOpensWhenTheLastRecordsKeyEndsALeaf) {
  char name[16];
  for (int i = 0; i < 300; ++i) {
    std::snprintf(name, sizeof name, "k%03d", i);
    append(i, name);
  }
  const int n = make_index("N.NTX", "NAME");
  ASSERT_GE(n, 0);
  const std::vector<uint8_t> b = test::read_file(dir_.path("N.NTX"));
  const uint32_t root = get_le32(&b[4]);
  const uint32_t leaf = page::child(&b[root], 0);
  ASSERT_NE(leaf, 0u);
  const uint32_t slot = leaf + get_le16(&b[leaf + 2 + 2 * (page::count(&b[leaf]) - 1)]);
  const uint32_t ends_leaf = get_le32(&b[slot + 4]);
  ASSERT_LT(ends_leaf, 300u);
  // The last record and the one whose key ends the first leaf swap names;
  // built again, the tree has the same pages.
  ASSERT_TRUE(t_->close().ok());
  std::remove(dir_.path("N.NTX").c_str());
  ASSERT_TRUE(Table::open(dir_.path("T.DBF"), TableOptions{Sharing::kExclusive, nullptr}, &t_).ok());
  std::snprintf(name, sizeof name, "k%03u", ends_leaf - 1);
  rewrite(300, 0, name);
  rewrite(ends_leaf, 0, "k299");
  make_index("N.NTX", "NAME");
  ASSERT_TRUE(t_->close().ok());
  ASSERT_TRUE(Table::open(dir_.path("T.DBF"), TableOptions{}, &t_).ok());
  int again = -1;
  Status s = t_->open_index(dir_.path("N.NTX"), &again);
  ASSERT_TRUE(s.ok()) << s.reason();
  EXPECT_FALSE(t_->rebuilt_at_open(again));
}

TEST_F(IndexTest, NumericKeysWithNegativesAndZeroAreInNumericOrder) {
  int by_number = make_index("NUM.NTX", "NUMBER");
  const int values[] = {5, -12, 0, 999, -99, 12, -1, 1, -5};
  for (int v : values) append(v, "x");
  std::vector<int> seen;
  for (uint32_t r : order(by_number)) seen.push_back(values[r - 1]);
  std::vector<int> sorted(std::begin(values), std::end(values));
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(seen, sorted);
}

TEST_F(IndexTest, KeysCompareAsUnsignedBytes) {
  int by_name = make_index("N.NTX", "NAME");
  append(1, "\x81gypt");   // code page 437 letters sort after ASCII
  append(2, "apple");
  append(3, "Apple");
  append(4, "Apple Pie");
  append(5, "Apple");
  EXPECT_EQ(order(by_name), (std::vector<uint32_t>{3, 5, 4, 2, 1}));
}

// A logical key is one byte, T or F, and a value that is neither (blank,
// '?') keys as F, as other readers key it: so the order is every false or
// unknown record, then every true one, each group in record order.
TEST(LogicalKey, UnknownValuesKeyAsFalse) {
  TempDir dir;
  std::unique_ptr<Table> t;
  const std::vector<FieldSpec> fields = {{"NAME", 'C', 4, 0}, {"DONE", 'L', 1, 0}};
  ASSERT_TRUE(Table::create(dir.path("T.DBF"), fields, true, TableOptions{}, &t).ok());
  int n;
  ASSERT_TRUE(t->create_index(dir.path("T.NTX"), "DONE", false, &n).ok());
  const std::string values = "T ?FtyYnNf";
  for (char v : values) {
    test::set_field(*t, "NAME", std::string(1, v));
    t->record()[0] = ' ';
    t->record()[5] = uint8_t(v);
    bool nu;
    ASSERT_TRUE(t->write(0, &nu).ok());
  }
  ASSERT_TRUE(t->select_index(n).ok());
  std::string order;
  bool found;
  Status s = t->first(&found);
  SkipResult r = SkipResult::kMoved;
  while (s.ok() && found && r == SkipResult::kMoved) {
    order += char(t->record()[5]);
    s = t->skip(1, &r);
  }
  EXPECT_EQ(order, " ?FnNfTtyY");
  std::vector<uint8_t> file = test::read_file(dir.path("T.NTX"));
  std::string keys;   // the root leaf's keys, in the order of its table
  for (int i = 0; i < int(values.size()); ++i) keys += char(file[1024 + get_le16(&file[1024 + 2 + 2 * i]) + 8]);
  EXPECT_EQ(keys, "FFFFFFTTTT");
  SeekResult sr;
  ASSERT_TRUE(t->seek("F", &sr).ok());
  EXPECT_EQ(sr, SeekResult::kEqual);
  EXPECT_EQ(t->record_number(), 2u);
  std::vector<std::string> f;
  check_index(posix_file_system(), dir.path("T.DBF"), dir.path("T.NTX"), &f);
  EXPECT_TRUE(f.empty()) << f[0];
}

// Random appends and key changes against a model; the model orders equal
// keys by the time the key was last set, as the index must.
TEST_F(IndexTest, DeepTreesStayOrderedBalancedAndHalfFullThroughChanges) {
  int by_name = make_index("N.NTX", "NAME");
  int by_number = make_index("NUM.NTX", "NUMBER");
  std::mt19937 rng(42);
  std::map<uint32_t, std::pair<std::string, uint64_t>> model;   // recno -> (key, stamp)
  uint64_t stamp = 0;
  auto name_of = [&](uint32_t v) { return "k" + std::to_string(v % 400); };
  for (int i = 0; i < 3000; ++i) {
    uint32_t v = rng();
    uint32_t r = append(int(v % 1000) - 99 < 1000 ? int(v % 1099) - 99 : 0, name_of(v));
    model[r] = {name_of(v), stamp++};
  }
  for (int i = 0; i < 4000; ++i) {
    uint32_t r = 1 + rng() % 3000;
    uint32_t v = rng();
    rewrite(r, int(v % 1099) - 99, name_of(v));
    if (model[r].first != name_of(v)) model[r] = {name_of(v), stamp++};
  }
  std::vector<std::pair<std::pair<std::string, uint64_t>, uint32_t>> expect;
  for (auto& [r, ks] : model) {
    std::string padded = ks.first + std::string(10 - ks.first.size(), ' ');
    expect.push_back({{padded, ks.second}, r});
  }
  std::sort(expect.begin(), expect.end());
  std::vector<uint32_t> want;
  for (auto& e : expect) want.push_back(e.second);
  EXPECT_EQ(order(by_name), want);
  EXPECT_EQ(order(by_number).size(), 3000u);
  EXPECT_TRUE(findings("N.NTX").empty()) << findings("N.NTX")[0];
  EXPECT_TRUE(findings("NUM.NTX").empty()) << findings("NUM.NTX")[0];
}

// Levels of an index file: from the root down the first children to a leaf.
int depth_of(const std::string& path) {
  std::vector<uint8_t> b = test::read_file(path);
  uint32_t at = get_le32(&b[4]);
  int depth = 1;
  while (page::child(&b[at], 0) != 0 && depth < 50) {
    at = page::child(&b[at], 0);
    ++depth;
  }
  return depth;
}

TEST_F(IndexTest, TreesOfFourLevelsStaySoundWhenKeysMove) {
  int by_name = make_index("N.NTX", "NAME");
  std::vector<uint8_t> batch;
  const int n = 60000;
  for (int i = 0; i < n; ++i) {
    test::fill_small(*t_, i % 999, "m" + std::to_string((i * 7919) % n), "c");
    batch.insert(batch.end(), t_->record(), t_->record() + t_->record_length());
  }
  ASSERT_TRUE(t_->append_records(batch, n).ok());
  EXPECT_GE(depth_of(dir_.path("N.NTX")), 4);
  // Move keys into a few groups at the front: removals deep in the tree,
  // merges and borrowing between pages, insertions after long runs of equals.
  for (uint32_t r = 1; r <= uint32_t(n); r += 20) rewrite(r, 0, "a" + std::to_string(r % 5));
  auto f = findings("N.NTX");
  EXPECT_TRUE(f.empty()) << f[0];
  EXPECT_EQ(order(by_name).size(), size_t(n));
}

class BuildSizes : public IndexTest, public ::testing::WithParamInterface<int> {};

TEST_P(BuildSizes, BulkBuildKeepsRecordOrderAmongEqualsAndEveryInvariant) {
  const int n = GetParam();
  std::vector<uint8_t> batch;
  for (int i = 0; i < n; ++i) {
    test::fill_small(*t_, i % 7, "v" + std::to_string(i % 13), "c");
    batch.insert(batch.end(), t_->record(), t_->record() + t_->record_length());
  }
  if (n) {
    ASSERT_TRUE(t_->append_records(batch, uint32_t(n)).ok());
  }
  int built = make_index("N.NTX", "NAME");
  auto f = findings("N.NTX");
  EXPECT_TRUE(f.empty()) << f[0];
  std::vector<uint32_t> got = order(built);
  ASSERT_EQ(got.size(), size_t(n));
  for (size_t i = 1; i < got.size(); ++i) {
    std::string a = "v" + std::to_string((got[i - 1] - 1) % 13), b = "v" + std::to_string((got[i] - 1) % 13);
    if (a == b) {
      EXPECT_LT(got[i - 1], got[i]);
    }
  }
}

// Around the page capacity (50 keys of 10 bytes) and the level boundaries.
INSTANTIATE_TEST_SUITE_P(Sizes, BuildSizes,
                         ::testing::Values(0, 1, 49, 50, 51, 52, 101, 102, 2600, 2601, 2602, 5000, 140000),
                         [](const auto& info) { return "Records" + std::to_string(info.param); });

}  // namespace
}  // namespace xbase

namespace xbase {
namespace {

// Keys beyond the memory budget go through sorted runs in a scratch file;
// the merged order is the stable order, ascending or descending.
// Opening checks the keys of the first and the last record; the last one's
// entry is found from the end of its equals, not by walking all of them.
TEST(IndexOpening, ReadsTheHeaderAndAFewPagesHoweverManyKeysAreEqual) {
  TempDir dir;
  {
    std::unique_ptr<Table> t;
    ASSERT_TRUE(Table::create(dir.path("T.DBF"), test::small_fields(), true, TableOptions{Sharing::kExclusive, nullptr}, &t).ok());
    const auto length = size_t(t->record_length());
    std::vector<uint8_t> records;
    for (int i = 1; i <= 6000; ++i) {
      test::fill_small(*t, i, i % 2 ? "Same" : "Also the same", "c");
      records.insert(records.end(), t->record(), t->record() + length);
    }
    ASSERT_TRUE(t->append_records(records, 6000).ok());
    int n = 0;
    ASSERT_TRUE(t->create_index(dir.path("N.NTX"), "NAME", false, &n).ok());
    ASSERT_TRUE(t->close().ok());
  }
  // Counts the reads of the index file, failing none.
  platform::FaultyFileSystem counter(platform::FaultyFileSystem::kRead);
  counter.spared = [](platform::FaultyFileSystem::Call, const std::string& path) { return !path.ends_with(".NTX"); };
  std::unique_ptr<Table> t;
  ASSERT_TRUE(Table::open(dir.path("T.DBF"), TableOptions{Sharing::kShared, &counter}, &t).ok());
  int n = 0;
  ASSERT_TRUE(t->open_index(dir.path("N.NTX"), &n).ok());
  EXPECT_LE(counter.calls(), 10) << "3,000 equal keys fill some 60 pages";
  EXPECT_TRUE(t->close().ok());
}

// An overwrite works only on the indexes whose key it changes: the file of
// an index that keeps its key gets no call at all (no lock, size, read,
// write or sync), shared or exclusive, and every index still agrees with
// the data file.
TEST(IndexWriting, AnOverwriteLeavesTheFilesOfIndexesThatKeepTheirKeyAlone) {
  using Call = platform::FaultyFileSystem::Call;
  const std::pair<const char*, const char*> indexes[] = {
      {"N.NTX", "NUMBER"}, {"A.NTX", "NAME"}, {"C.NTX", "CATAGORY"}, {"AC.NTX", "NAME+CATAGORY"}};
  struct Case {
    const char* field;
    const char* value;
    std::set<std::string> touched;
  };
  const Case cases[] = {
      {"NAME", "Changed", {"A.NTX", "AC.NTX"}},
      {"CATAGORY", "other", {"C.NTX", "AC.NTX"}},
      {"NUMBER", "777", {"N.NTX"}},
      {"NAME", "Name 7", {}},   // the name it has: no key changes
  };
  for (const Sharing sharing : {Sharing::kShared, Sharing::kExclusive}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(sharing == Sharing::kShared ? "shared, " : "exclusive, ") + c.field + " " + c.value);
      TempDir dir;
      std::unique_ptr<Table> t;
      ASSERT_TRUE(Table::create(dir.path("T.DBF"), test::small_fields(), true, TableOptions{Sharing::kExclusive, nullptr}, &t).ok());
      for (int i = 1; i <= 40; ++i) {
        test::fill_small(*t, i, "Name " + std::to_string(i), i % 2 ? "odd" : "even");
        bool not_unique;
        ASSERT_TRUE(t->write(0, &not_unique).ok());
      }
      int n = 0;
      for (const auto& [file, expr] : indexes) ASSERT_TRUE(t->create_index(dir.path(file), expr, false, &n).ok());
      ASSERT_TRUE(t->close().ok());
      // Notes the kinds of call each file gets, failing none.
      platform::FaultyFileSystem counter(platform::FaultyFileSystem::kEveryCall);
      std::map<std::string, std::set<Call>> calls;
      counter.spared = [&](Call call, const std::string& path) {
        calls[path.substr(path.rfind('/') + 1)].insert(call);
        return true;
      };
      ASSERT_TRUE(Table::open(dir.path("T.DBF"), TableOptions{sharing, &counter}, &t).ok());
      for (const auto& [file, expr] : indexes) ASSERT_TRUE(t->open_index(dir.path(file), &n).ok());
      bool exists, not_unique;
      ASSERT_TRUE(t->go(7, &exists).ok());
      test::set_field(*t, c.field, c.value);
      calls.clear();
      Status s = t->write(7, &not_unique);
      ASSERT_TRUE(s.ok()) << s.reason();
      // The change is flushed once, in the journal; the files are written
      // in place and flushed at a checkpoint.
      EXPECT_TRUE(calls["T.DBF.jnl"].count(platform::FaultyFileSystem::kWriteThrough) ||
                  calls["T.DBF.jnl"].count(platform::FaultyFileSystem::kSync));   // the first change begins the log
      EXPECT_TRUE(calls["T.DBF"].count(platform::FaultyFileSystem::kWrite));
      EXPECT_FALSE(calls["T.DBF"].count(platform::FaultyFileSystem::kSync));
      for (const auto& [file, expr] : indexes) {
        if (c.touched.count(file)) {
          EXPECT_TRUE(calls[file].count(platform::FaultyFileSystem::kWrite)) << file;
          EXPECT_FALSE(calls[file].count(platform::FaultyFileSystem::kSync)) << file;
        } else {
          EXPECT_FALSE(calls.count(file)) << file << " keeps its key but was called " << calls[file].size() << " ways";
        }
      }
      ASSERT_TRUE(t->close().ok());
      std::vector<std::string> findings;
      for (const auto& [file, expr] : indexes) check_index(posix_file_system(), dir.path("T.DBF"), dir.path(file), &findings);
      EXPECT_TRUE(findings.empty()) << findings[0];
    }
  }
}

// One change whose index pages outnumber the table's page pool: every
// changed page stays until the change is written, so that after closing
// and opening again the index is sound and holds every key.
TEST(IndexWriting, AChangeLargerThanThePagePoolKeepsEveryChangedPage) {
  TempDir dir;
  const std::vector<FieldSpec> fields = {{"NAME", 'C', 100, 0}};
  std::unique_ptr<Table> t;
  ASSERT_TRUE(Table::create(dir.path("T.DBF"), fields, true, TableOptions{Sharing::kExclusive, nullptr}, &t).ok());
  int n = -1;
  ASSERT_TRUE(t->create_index(dir.path("T.NTX"), "NAME", false, &n).ok());
  // Keys of 100 bytes: eight to a page, so 60,000 of them in random order
  // fill far more than the pool's 6,144 pages.
  constexpr uint32_t kCount = 60000;
  const size_t length = size_t(t->record_length());
  std::vector<uint8_t> records(kCount * length, ' ');
  std::mt19937 rng(7);
  std::vector<std::string> names;
  for (uint32_t i = 0; i < kCount; ++i) {
    names.push_back("name " + std::to_string(rng()) + " " + std::to_string(i));
    std::memcpy(&records[i * length + 1], names.back().data(), names.back().size());
  }
  ASSERT_TRUE(t->append_records(records, kCount).ok());
  ASSERT_GT(test::file_size(dir.path("T.NTX")) / ntx::kPageSize, 6144u);
  ASSERT_TRUE(t->close().ok());
  t.reset();

  std::vector<std::string> f;
  check_index(posix_file_system(), dir.path("T.DBF"), dir.path("T.NTX"), &f);
  EXPECT_TRUE(f.empty()) << f[0];
  ASSERT_TRUE(Table::open(dir.path("T.DBF"), TableOptions{Sharing::kExclusive, nullptr}, &t).ok());
  ASSERT_TRUE(t->open_index(dir.path("T.NTX"), &n).ok());
  ASSERT_TRUE(t->select_index(n).ok());
  size_t missing = 0;
  for (const std::string& name : names) {
    SeekResult r;
    ASSERT_TRUE(t->seek(name, &r).ok());
    missing += r != SeekResult::kEqual;
  }
  EXPECT_EQ(missing, 0u);
}

TEST(KeyCollector, SortsThroughRunsStablyWhenKeysOutgrowItsMemory) {
  TempDir dir;
  // Keys of 6 bytes, and of 12 whose first 8 bytes are all the same (the
  // order is then decided past them).
  struct Case {
    int size;
    std::string common;
    bool descending;
  };
  const Case cases[] = {{6, "k", false}, {6, "k", true}, {12, "commonpfk", false}, {12, "commonpfk", true}};
  for (const auto& [size, common, descending] : cases) {
    SCOPED_TRACE(std::to_string(size) + (descending ? " descending" : " ascending"));
    KeyCollector keys(size, descending, 64 * 1024, posix_file_system(), dir.path("K.srt"));
    std::vector<std::pair<std::string, uint32_t>> want;
    std::mt19937 rng(3);
    for (uint32_t r = 1; r <= 30000; ++r) {
      std::string k = common + std::to_string(rng() % 700);
      k.resize(size_t(size), ' ');
      ASSERT_TRUE(keys.add(reinterpret_cast<const uint8_t*>(k.data()), r).ok());
      want.emplace_back(k, r);
    }
    EXPECT_TRUE(test::file_size(dir.path("K.srt")) > 0);
    ASSERT_TRUE(keys.finish().ok());
    std::stable_sort(want.begin(), want.end(), [descending = descending](auto& a, auto& b) {
      return descending ? a.first > b.first : a.first < b.first;
    });
    ASSERT_EQ(keys.size(), want.size());
    for (auto& [k, r] : want) {
      const uint8_t* key;
      uint32_t recno;
      ASSERT_TRUE(keys.next(&key, &recno).ok());
      ASSERT_EQ(std::string(reinterpret_cast<const char*>(key), size_t(size)), k);
      ASSERT_EQ(recno, r);
    }
  }
  EXPECT_FALSE(posix_file_system().exists(dir.path("K.srt")));
}

}  // namespace
}  // namespace xbase

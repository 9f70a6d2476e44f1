// SQLite's side of the benchmark: one table with six equivalent indexes,
// in one of two settings: as it comes (rollback journal, full sync, 2 MiB
// of cache, no memory map) or set for speed (WAL with full sync, 64 MiB of
// cache, the file mapped); with --exclusive, its exclusive locking mode.
#include <sqlite3.h>

#include <cstdio>
#include <cstring>

#include "bench/kit/cached_files.h"
#include "bench/kit/engines.h"
#include "bench/kit/report_block.h"
#include "bench/kit/row_checks.h"

namespace bench {
namespace {

struct Setting {
  bool fast = false;
};

class Db {
 public:
  ~Db() { close(); }
  void close() {
    for (sqlite3_stmt* s : statements_) sqlite3_finalize(s);
    statements_.clear();
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
  }
  std::string open(const std::string& path) {
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) return error("open");
    return "";
  }
  std::string exec(const std::string& sql) {
    char* msg = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &msg) != SQLITE_OK) {
      std::string e = "sqlite: " + sql.substr(0, 40) + ": " + (msg ? msg : "?");
      sqlite3_free(msg);
      return e;
    }
    return "";
  }
  sqlite3_stmt* prepare(const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr);
    statements_.push_back(s);
    return s;
  }
  std::string error(const char* what) { return std::string("sqlite: ") + what + ": " + sqlite3_errmsg(db_); }

 private:
  sqlite3* db_ = nullptr;
  std::vector<sqlite3_stmt*> statements_;
};

void read_row(sqlite3_stmt* s, RecipeRow* row) {
  auto text = [&](char* to, size_t width, int col) {
    // sqlite3_column_text() goes first, as it may convert the value, and sqlite3_column_bytes()
    // then gives the length of that text. A NULL column has a null pointer and length 0, so the
    // field becomes all NULs.
    const char* p = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
    copy_field(to, width, p ? p : "", size_t(sqlite3_column_bytes(s, col)));
  };
  row->number = int16_t(sqlite3_column_int(s, 0));
  text(row->name, 30, 1);
  text(row->catagory, 20, 2);
  for (int k = 0; k < 15; ++k) text(row->items[k], 30, 3 + k);
  for (int k = 0; k < 15; ++k) text(row->hows[k], 70, 18 + k);
  text(row->hint1, 32, 33);
  text(row->hint2, 32, 34);
  row->preptime = int16_t(sqlite3_column_int(s, 35));
  text(row->remarks, 70, 36);
}

// The table, the INSERT and the SELECTs share this order, and read_row() and bind_recipe() count
// on it by position. Result columns count from 0 and parameters from 1: hint1 is column 33 in one
// and parameter 34 in the other.
const char* const kColumns =
    "number, name, catagory, item1, item2, item3, item4, item5, item6, item7, item8, item9, item10, item11, "
    "item12, item13, item14, item15, how1, how2, how3, how4, how5, how6, how7, how8, how9, how10, how11, how12, "
    "how13, how14, how15, hint1, hint2, preptime, remarks";

#define CHECK(expr)                     \
  do {                                  \
    std::string e_ = (expr);            \
    if (!e_.empty()) return e_;         \
  } while (0)

void bind_recipe(sqlite3_stmt* ins, const Recipe& r) {
  // SQLITE_STATIC means SQLite keeps the pointer and makes no copy, so r must stay unchanged until
  // the statement has been stepped.
  auto bind = [&](int col, const std::string& s) { sqlite3_bind_text(ins, col, s.data(), int(s.size()), SQLITE_STATIC); };
  sqlite3_bind_int(ins, 1, r.number);
  bind(2, r.name);
  bind(3, r.catagory);
  for (int k = 0; k < 15; ++k) bind(4 + k, r.items[size_t(k)]);
  for (int k = 0; k < 15; ++k) bind(19 + k, r.hows[size_t(k)]);
  bind(34, r.hint1);
  bind(35, r.hint2);
  sqlite3_bind_int(ins, 36, r.preptime);
  bind(37, r.remarks);
}

std::string database(const Workload& w) { return w.dir + "/recipes.sqlite"; }

// Opens the database in the setting.
std::string open_in(const Workload& w, const Setting& setting, Db& db) {
  CHECK(db.open(database(w)));
  if (w.exclusive) CHECK(db.exec("PRAGMA locking_mode=EXCLUSIVE"));
  if (setting.fast) {
    CHECK(db.exec("PRAGMA journal_mode=WAL"));
    CHECK(db.exec("PRAGMA synchronous=FULL"));
    CHECK(db.exec("PRAGMA cache_size=-65536"));
    CHECK(db.exec("PRAGMA mmap_size=4294967296"));
  }
  return "";
}

// Before a phase of a cold run: the database closed, its files dropped
// from the cache, opened again.
std::string cool_down(const Workload& w, const Setting& setting, Db& db) {
  if (!w.cold) return "";
  db.close();
  CHECK(drop_cached_files(w.dir));
  return open_in(w, setting, db);
}

// Opens a new database, makes the table, inserts the generated rows in one
// transaction and builds the six indexes; the generator's own time is left
// out.
std::string load(const Workload& w, const Setting& setting, Db& db, RecipeGenerator& gen, Phase* phase) {
  const std::string path = database(w);
  for (const char* end : {"", "-journal", "-wal", "-shm"}) std::remove((path + end).c_str());
  auto start = Clock::now();
  double generating = 0;
  CHECK(open_in(w, setting, db));
  CHECK(db.exec(std::string("CREATE TABLE recipes (") + kColumns + ")"));
  std::string insert = std::string("INSERT INTO recipes (") + kColumns + ") VALUES (?1";
  for (int k = 2; k <= 37; ++k) insert += ", ?" + std::to_string(k);
  insert += ")";
  CHECK(db.exec("BEGIN"));
  sqlite3_stmt* ins = db.prepare(insert);
  Recipe r;
  for (size_t i = 0; i < w.count; ++i) {
    auto g = Clock::now();
    gen.next(&r);
    generating += seconds_since(g);
    bind_recipe(ins, r);
    if (sqlite3_step(ins) != SQLITE_DONE) return db.error("insert");
    sqlite3_reset(ins);
  }
  CHECK(db.exec("COMMIT"));
  const char* const columns[] = {"number", "name", "catagory", "item1", "item2", "item3"};
  for (int k = 0; k < 6; ++k)
    CHECK(db.exec(std::string("CREATE INDEX recipes") + std::to_string(k + 1) + " ON recipes(" + columns[k] + ")"));
  phase->seconds = seconds_since(start) - generating;
  return "";
}

// Runs `s` once per query text, reading every row it returns.
void lookups(sqlite3_stmt* s, const std::vector<std::string>& texts, Phase* phase) {
  RecipeRow row;
  RowSum sum;
  QueryTimes times(texts.size());
  auto start = Clock::now();
  for (const std::string& text : texts) {
    auto query = Clock::now();
    sqlite3_bind_text(s, 1, text.data(), int(text.size()), SQLITE_STATIC);
    while (sqlite3_step(s) == SQLITE_ROW) {
      // read_row() sets the whole of row and pads its text with NULs, so nothing of the row before
      // gets into the checksum.
      read_row(s, &row);
      sum.add(row);
    }
    sqlite3_reset(s);
    times.add(seconds_since(query));
  }
  phase->seconds = seconds_since(start);
  // Worked out after the phase's time is taken, so finding the median isn't counted.
  phase->median_query = times.median();
  sum.put_into(phase);
}

// A full scan in category order, each record's 44-line block to a file.
std::string scan(const Workload& w, Db& db, Phase* phase, uint64_t* bytes) {
  RecipeRow row;
  RowSum sum;
  std::string block;
  ScanFile out;
  sqlite3_stmt* s = db.prepare(std::string("SELECT ") + kColumns + " FROM recipes ORDER BY catagory");
  const std::string path = w.dir + "/scan-sqlite.txt";
  auto start = Clock::now();
  std::string error = out.open(path);
  if (!error.empty()) return error;
  while (sqlite3_step(s) == SQLITE_ROW) {
    read_row(s, &row);
    sum.add(row);
    format_block(row, &block);
    out.write(block);
  }
  // Closing writes out what is still in the buffer, so it belongs to the measured time; removing
  // the file doesn't.
  error = out.close();
  phase->seconds = seconds_since(start);
  std::remove(path.c_str());
  sum.put_into(phase);
  *bytes = out.bytes();
  return error;
}

// Updates of an indexed field, one transaction each, then (in WAL mode)
// the checkpoint that puts them into the database file, as the kit's side
// ends with its own.
std::string update(const std::vector<std::pair<uint32_t, std::string>>& updates, Db& db, Phase* phase, bool wal) {
  sqlite3_stmt* s = db.prepare("UPDATE recipes SET name = ?1 WHERE rowid = ?2");
  auto start = Clock::now();
  for (const auto& [recno, name] : updates) {
    sqlite3_bind_text(s, 1, name.data(), int(name.size()), SQLITE_STATIC);
    sqlite3_bind_int64(s, 2, recno);
    if (sqlite3_step(s) != SQLITE_DONE) return db.error("update");
    sqlite3_reset(s);
  }
  if (wal) CHECK(db.exec("PRAGMA wal_checkpoint(FULL)"));
  phase->seconds = seconds_since(start);
  phase->rows = updates.size();
  return "";
}

// Deletes 10% in one transaction and vacuums.
std::string pack(const Workload& w, Db& db, Phase* phase) {
  sqlite3_stmt* s = db.prepare("DELETE FROM recipes WHERE rowid = ?1");
  auto start = Clock::now();
  CHECK(db.exec("BEGIN"));
  for (uint32_t recno : w.deletes) {
    sqlite3_bind_int64(s, 1, recno);
    if (sqlite3_step(s) != SQLITE_DONE) return db.error("delete");
    sqlite3_reset(s);
  }
  CHECK(db.exec("COMMIT"));
  // VACUUM can't run inside a transaction, so the COMMIT comes first. It may also renumber the
  // rowids, so anything that goes by record number has to run before this.
  CHECK(db.exec("VACUUM"));
  phase->seconds = seconds_since(start);
  sqlite3_stmt* c = db.prepare("SELECT count(*) FROM recipes");
  if (sqlite3_step(c) == SQLITE_ROW) phase->rows = uint64_t(sqlite3_column_int64(c, 0));
  return "";
}

std::string run_sqlite(const Workload& w, RecipeGenerator& gen, Figures* f, const Setting& setting) {
  Db db;
  CHECK(load(w, setting, db, gen, &f->load));
  CHECK(cool_down(w, setting, db));
  lookups(db.prepare(std::string("SELECT ") + kColumns + " FROM recipes WHERE name = ?1"), w.exact_names, &f->exact);
  CHECK(cool_down(w, setting, db));
  lookups(db.prepare(std::string("SELECT ") + kColumns + " FROM recipes WHERE name >= ?1 ORDER BY name LIMIT 21"),
          w.prefixes, &f->prefix);
  CHECK(cool_down(w, setting, db));
  CHECK(scan(w, db, &f->scan, &f->scan_bytes));
  CHECK(cool_down(w, setting, db));
  CHECK(update(w.updates, db, &f->update, setting.fast));
  if (setting.fast) {   // WAL's usual setting: a power cut may take the last commits
    CHECK(db.exec("PRAGMA synchronous=NORMAL"));
    CHECK(update(w.more_updates, db, &f->update_normal, true));
    CHECK(db.exec("PRAGMA synchronous=FULL"));
  }
  CHECK(cool_down(w, setting, db));
  CHECK(pack(w, db, &f->pack));
  return "";
}

}  // namespace

std::string run_sqlite_default(const Workload& w, RecipeGenerator& gen, Figures* f) {
  return run_sqlite(w, gen, f, Setting{false});
}

std::string run_sqlite_fast(const Workload& w, RecipeGenerator& gen, Figures* f) {
  return run_sqlite(w, gen, f, Setting{true});
}

}  // namespace bench

// libFuzzer target: opens and walks a random data file and index file, and
// sometimes writes to them. Input: a flags byte, the data file's length
// (2 bytes, little-endian), the data file, then the index file.
// Nothing may crash, hang or read out of bounds; every failure must be a
// Status.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "xbase/check/check.h"
#include "xbase/table/table.h"

using namespace xbase;

namespace {

// The POSIX file door without flushes: fuzzing needs no durability.
class NoSyncFileSystem : public FileSystem {
  using Result = platform::Status;
  // Owns the real file and forwards every call to it, locks included, except sync, which reports
  // success at once.
  class NoSyncFile : public File {
   public:
    explicit NoSyncFile(std::unique_ptr<File> f) : f_(std::move(f)) {}
    Result read_at(uint64_t o, std::span<uint8_t> b, size_t* g) override { return f_->read_at(o, b, g); }
    Result write_at(uint64_t o, std::span<const uint8_t> d) override { return f_->write_at(o, d); }
    Result write(std::span<const uint8_t> d) override { return f_->write(d); }
    Result size(uint64_t* s) override { return f_->size(s); }
    Result truncate(uint64_t s) override { return f_->truncate(s); }
    Result sync() override { return Result(); }
    bool regular() override { return f_->regular(); }
    bool named_by(const std::string& p) override { return f_->named_by(p); }
    Result lock_file(LockKind k, bool* g) override { return f_->lock_file(k, g); }
    Result lock_range(uint64_t s, uint64_t l, LockKind k, bool w, bool* g) override { return f_->lock_range(s, l, k, w, g); }
    Result unlock_range(uint64_t s, uint64_t l) override { return f_->unlock_range(s, l); }
    Result close() override { return f_->close(); }

   private:
    std::unique_ptr<File> f_;
  };

 public:
  Result open(const std::string& p, OpenMode m, std::unique_ptr<File>* f) override {
    std::unique_ptr<File> inner;
    Result s = posix_file_system().open(p, m, &inner);
    // Only a successful open is wrapped; on failure *f stays as the caller had it.
    if (s.ok()) *f = std::make_unique<NoSyncFile>(std::move(inner));
    return s;
  }
  bool exists(const std::string& p) override { return posix_file_system().exists(p); }
  bool appendable(const std::string& p) override { return posix_file_system().appendable(p); }
  Result rename(const std::string& a, const std::string& b) override { return posix_file_system().rename(a, b); }
  Result remove(const std::string& p) override { return posix_file_system().remove(p); }
  Result sync_directory(const std::string&) override { return Result(); }
  std::string absolute(const std::string& p) override { return posix_file_system().absolute(p); }
  platform::FileStanding standing(const std::string& p) override { return posix_file_system().standing(p); }
  Result give_standing(const std::string& p, const platform::FileStanding& s) override {
    return posix_file_system().give_standing(p, s);
  }
  std::string link_end(const std::string& p) override { return posix_file_system().link_end(p); }
};

// A scratch directory of this process under $TMPDIR, removed at exit.
char scratch[4096];

// The directory is made on the first call and shared by all later inputs of the process.
const std::string& work_dir() {
  static const std::string dir = [] {
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset, which would otherwise put the directory at the root.
    std::snprintf(scratch, sizeof scratch, "%s/fuzz-kit-XXXXXX", tmp && *tmp ? tmp : "/tmp");
    if (mkdtemp(scratch) == nullptr) std::abort();
    // The exit handler takes no captures, so the path has to be in the namespace-level buffer,
    // where mkdtemp has filled in the final name.
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(scratch, ec);
    });
    return std::string(scratch);
  }();
  return dir;
}

// Opening with "wb" empties the file first, so no bytes of a longer earlier input remain. Being
// unable to open it is a failure of the setup, not of the kit, and aborts.
void put(const std::string& path, const uint8_t* p, size_t n) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (n) std::fwrite(p, 1, n, f);
  std::fclose(f);
}

// The step limit ends the walk even where a damaged index leads round in a circle; an error or the
// end of the table ends it sooner.
void walk(Table& t, int steps, int direction) {
  bool found = false;
  Status s = direction > 0 ? t.first(&found) : t.last(&found);
  for (int i = 0; s.ok() && found && i < steps; ++i) {
    SkipResult r;
    s = t.skip(direction, &r);
    found = r == SkipResult::kMoved;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The three leading bytes must be there, or size - 3 below would wrap.
  if (size < 3) return 0;
  static NoSyncFileSystem fs;
  const uint8_t flags = data[0];
  // Bytes 0x2C 0x01 ask for 0x012C = 300. With size 203 only 200 bytes follow, so the data file
  // gets those 200 and the index file is empty.
  size_t dbf_length = std::min<size_t>(size - 3, size_t(data[1] | (data[2] << 8)));
  const std::string dbf = work_dir() + "/F.DBF", ntx = work_dir() + "/F.NTX";
  // Every input uses the same paths, so a journal left by an earlier one is removed; otherwise a
  // result could depend on the inputs before it.
  fs.remove(dbf + ".jnl");
  put(dbf, data + 3, dbf_length);
  put(ntx, data + 3 + dbf_length, size - 3 - dbf_length);

  std::vector<std::string> findings;
  // The checks run before the table is opened, so they also see files that Table::open refuses.
  check_data_file(fs, dbf, &findings);
  check_index(fs, dbf, ntx, &findings);

  std::unique_ptr<Table> t;
  // Bit 0 of the flags chooses the sharing, bit 1 the changes below, and bit 2 the pack, which
  // happens only along with bit 1: flags 6 packs a shared table, flags 4 changes nothing.
  TableOptions options{flags & 1 ? Sharing::kExclusive : Sharing::kShared, &fs};
  if (!Table::open(dbf, options, &t).ok()) return 0;
  uint32_t count = 0;
  t->record_count(&count);
  bool exists;
  // The count may be any 32-bit number the input leads to, so at most 20 records are visited.
  for (uint32_t r = 1; r <= std::min<uint32_t>(count, 20); ++r) t->go(r, &exists);
  walk(*t, 50, 1);
  int number = -1;
  if (t->open_index(ntx, &number).ok() && t->select_index(number).ok()) {
    walk(*t, 300, 1);
    walk(*t, 300, -1);
    SeekResult r;
    // The probes range from an empty key to one of 40 characters, so that seek meets keys both
    // shorter and longer than those of many indexes. The skip after each starts from wherever the
    // seek ended.
    const std::string probes[] = {"", "A", "M", "zz", std::string(40, 'x')};
    for (const std::string& p : probes) {
      t->seek(p, &r);
      SkipResult sr;
      t->skip(1, &sr);
    }
    t->seek(0.0, &r);
    t->seek(-5.5, &r);
  }
  if (flags & 2) {   // changes: append, overwrite, delete, pack
    bool not_unique;
    if (t->go(0, &exists).ok()) {
      // Byte 0 is the deletion flag, so the change goes to the first field byte when there is one.
      t->record()[t->record_length() > 1 ? 1 : 0] = 'Q';
      t->write(0, &not_unique);
    }
    if (count > 0 && t->go(1, &exists).ok() && exists) {
      // Starts at 1 to leave the deletion flag as it is. The flags shift the letters: with flags
      // 3, byte 1 becomes 'a' + 4 = 'e'.
      for (int i = 1; i < t->record_length(); ++i) t->record()[i] = uint8_t('a' + (i + flags) % 26);
      t->write(1, &not_unique);
      t->remove(1, &exists);
    }
    if (flags & 4) t->pack();
    // Walks again so that the state left by the writes, the removal and any pack is read back.
    walk(*t, 300, 1);
  }
  t->close();
  return 0;
}

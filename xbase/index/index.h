// One open B-tree index file: navigation with a cursor, key insertion and
// removal that keep every non-root page at least half full, and the reader
// and writer sessions that keep processes apart (the lock byte, the update
// counter that tells cached pages are stale).
//
// Invariants kept by every change: keys in index order (a new key after its
// equals), every leaf at the same depth, non-root pages at least half full,
// freed pages on the free chain. The page bytes of the file change only in
// flush(); until then a change can be dropped.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "xbase/files/files.h"
#include "xbase/index/index_header.h"
#include "xbase/index/key_expression.h"
#include "xbase/index/page_cache.h"
#include "xbase/files/sharing.h"
#include "xbase/files/status.h"

namespace xbase {

// What an index asks before it reads pages under its lock byte: whether a
// change may be half done in the files (its table's journal holds one),
// and to have that settled (a live writer waited for, a dead one's change
// undone). The index asks with its lock byte free.
class ChangeGuard {
 public:
  virtual ~ChangeGuard() = default;
  virtual bool change_pending() = 0;
  virtual Status settle_change() = 0;
};

class Index {
 public:
  // Bytes a change overwrote, for the journal.
  struct Undo {
    uint64_t offset;
    std::vector<uint8_t> bytes;
  };
  enum class Where { kOn, kBeforeFirst, kAfterLast };

  // Creates an empty index named `path` (a header and an empty root) in a
  // new file `file_path`, its own name or one beside it to be renamed into
  // place, held exclusive. Not yet flushed.
  static Status create(FileSystem& fs, const std::string& path, const std::string& file_path,
                       const KeyExpression& expression, bool unique, Sharing sharing, std::unique_ptr<Index>* out);
  // Opens an index for a data file with `fields`; fails with kNotIndexFile,
  // kUnknownField, kKeyLengthMismatch, kUnsupportedIndex or kOpenFile.
  static Status open(FileSystem& fs, const std::string& path, const std::vector<Field>& fields, Sharing sharing,
                     std::unique_ptr<Index>* out);
  // The same over a file already opened and flocked (a pack's new file).
  static Status attach(const std::string& path, std::unique_ptr<File> file,
                       const std::vector<Field>& fields, Sharing sharing, std::unique_ptr<Index>* out);
  // Forgets every cached page and reads the header again.
  Status reload();

  const std::string& path() const { return path_; }
  const KeyExpression& expression() const { return expression_; }
  const IndexHeader& header() const { return header_; }
  // Why a damaged free page chain was dropped by a write, if one was.
  const std::string& free_chain_damage() const { return free_chain_damage_; }
  // The header page as last read or written (the fields past the header's
  // own, such as a tag name, kept by a rebuild).
  std::span<const uint8_t> header_page() const { return std::span<const uint8_t>(header_page_, ntx::kPageSize); }
  File& file() { return *file_; }
  size_t key_size() const { return header_.key_size; }

  // Every operation below runs inside a session. A read session takes the
  // lock byte shared (shared use only) and drops cached pages when another
  // program changed the file; a write session takes it exclusive.
  //
  // An optimistic read session takes no lock while the header, looked at
  // through a view of the file (files on a local disk, where every write
  // shows in a view at once), is unchanged and every page it needs is
  // cached: cached pages all come from the state of that header, so they
  // are consistent. When it needs a page from the file it takes the lock; if
  // the header moved meanwhile, the operation fails with kRetryLocked and
  // must be run again in a locked session. Without a view (a network file
  // system) every read session takes the lock, which makes the file system
  // show other machines' writes.
  Status begin_read(bool optimistic = false);
  void end_read();
  static constexpr int kRetryLocked = -1;
  // The guard asked before each locked read (nullptr: none).
  void set_guard(ChangeGuard* guard) { guard_ = guard; }
  // Counts the cached pages against a pool shared with other indexes from
  // now on (forgetting them); outside sessions only.
  void share_pages(PagePool& pool) { cache_.share(pool); }
  Status begin_write();
  void end_write();

  // Cursor moves. seek() finds the first key whose first `length` bytes are
  // not below `key`; *equal tells that those bytes match.
  Status first();
  Status last();
  Status seek(const uint8_t* key, size_t length, bool* equal);
  Status next();
  Status prev();
  // Puts the cursor on the entry (key, recno); *found false leaves it on the
  // first key above `key`.
  Status locate(const uint8_t* key, uint32_t recno, bool* found);
  // The same, searching the entries of `key` from the last one back: a few
  // pages for a record whose key was written last, since a new key goes
  // after its equals, however many there are. *found false leaves the
  // cursor before the entries of `key`.
  Status locate_from_end(const uint8_t* key, uint32_t recno, bool* found);
  Where where() const { return where_; }
  uint32_t recno() const { return cursor_recno_; }
  // The record of the entry after the cursor's where it lies on the same
  // leaf page, else 0: a hint for reading ahead (no page is read).
  uint32_t next_recno_on_page();
  const uint8_t* key() const { return cursor_key_.data(); }

  // Changes, inside a write session.
  Status insert(const uint8_t* key, uint32_t recno);
  Status remove(const uint8_t* key, uint32_t recno);   // kIndexMissingKey when absent
  // Whether another record than `except_recno` has exactly `key`.
  Status has_key(const uint8_t* key, uint32_t except_recno, bool* present);
  bool changed() const { return header_changed_ || cache_.any_dirty(); }
  // What flush() will overwrite: original page bytes and the old file size.
  void collect_undo(std::vector<Undo>* undo, uint64_t* old_size);
  // What flush() will write, in its order: the changed pages, then the
  // header with the update counter moved on.
  void collect_redo(std::vector<Undo>* writes);
  Status flush();           // writes changed pages, then the header with the counter + 1
  void drop_changes();      // forgets unflushed changes
  Status sync();
  // Fails (kLock) when another program marked the file replaced.
  Status still_in_place();

  int compare(const uint8_t* a, const uint8_t* b, size_t n) const;

 private:
  Index(std::string path, std::unique_ptr<File> file, Sharing sharing);
  // A view of the header page for optimistic reads (shared use only).
  void view_header();
  // The header page as the file has it, through its view where there is one.
  Status read_header_page(uint8_t (&buf)[ntx::kPageSize], size_t* got);
  // Reads the page at `offset` from the file: through a view of the file's
  // pages where the file gives one (no system call), else with a read call.
  Status read_page(uint32_t offset, PageCache::Bytes& buf);
  // Whether the view of the pages reaches `end`, made again when the file
  // has grown past it.
  bool pages_view_covers(uint64_t end);
  Status keep_cursor(Status s);
  // Moves the update counter on for the next flush, once.
  void move_counter_for_flush();
  Status first_step();
  Status last_step();
  Status next_step();
  Status prev_step();
  Status seek_step(const uint8_t* key, size_t length, bool* equal);
  Status locate_step(const uint8_t* key, uint32_t recno, bool* found);
  Status locate_from_end_step(const uint8_t* key, uint32_t recno, bool* found);
  Status read_header(bool* changed);
  Status lock_for_reading();
  Status fetch(uint32_t offset, PageCache::Entry** entry);
  Status fetch_dirty(uint32_t offset, uint8_t** page);
  // A new page: the head of the free chain (checked first, see
  // check_free_chain), else one at the end of the file.
  Status allocate(uint32_t* offset, uint8_t** page);
  Status release(uint32_t offset);
  // The free page after the one at `offset`, from its item 0.
  Status next_free(uint32_t offset, uint32_t* next);
  // Marks in *reachable (one per page of the file) every page the tree
  // reaches from the root, reading the pages above the leaves.
  Status tree_pages(std::vector<bool>* reachable);
  // Before the chain's first use: a chain that leads into the tree, outside
  // the file, or round, is dropped (its pages left unused) and noted.
  Status check_free_chain();
  Status damaged(const std::string& why) const;
  Status replaced() const;

  // Which way a descent goes on each page: to the first or the last entry,
  // or by a key, to the first entry not below it or the first above it.
  enum class Toward { kFirst, kLast, kFirstNotBelow, kFirstAbove };
  // Walks from the page at `offset` down to a leaf, adding a step for each
  // page (the first `length` bytes of `key` guide the searches).
  Status descend(uint32_t offset, Toward toward, const uint8_t* key = nullptr, size_t length = 0);
  int step_on(const uint8_t* page, Toward toward, const uint8_t* key, size_t length) const;
  // The first position on the page whose key is not below `key`, or with
  // `past_equals` the first whose key is above it.
  int search_page(const uint8_t* page, const uint8_t* key, size_t length, bool past_equals) const;
  Status descend_leftmost(uint32_t offset);    // then onto the first key
  Status descend_rightmost(uint32_t offset);   // then onto the last key
  Status settle_forward();
  Status settle_backward();
  Status load_cursor();
  // A walk of the cursor (a descent from the root, then steps one way)
  // enters each page at most once: a page it reaches again is reached along
  // two paths, damage that would make the walk go round and round. A walk
  // starts afresh at a descent from the root or a turn (direction +1 or -1;
  // 0 for descents of a change, which are not walks).
  void start_walk(int direction);
  Status mark_walked(uint32_t offset);
  // A step the other way than the walk went: a new walk from the path.
  void turn_walk(int direction);

  // Splits the overfull `node` of the page at `depth` into two, its middle
  // key going up into the parent (which may split in turn).
  Status split_up(size_t depth, PageNode node);
  // A new root over the old one and its new right sibling.
  Status grow_root(const PageItem& separator, uint32_t right_at);
  Status remove_at_cursor();
  // Refills a page at `depth` that fell under half full, going up as far as
  // merges empty the parents: borrow a key from the left sibling, else from
  // the right one, else merge with a sibling; at the top, collapse the root.
  Status fix_underflow(size_t depth);
  struct Underfull;
  Status take_underfull(size_t depth, Underfull* underfull);
  // A key rotates through the parent from a sibling with keys to spare;
  // *refilled false when the sibling has none (or there is no sibling).
  Status borrow_from_left(Underfull& underfull, bool* refilled);
  Status borrow_from_right(Underfull& underfull, bool* refilled);
  // The page and a sibling (the left one, or for a first child the right
  // one) become one page around their separator; the right page is freed.
  Status merge_siblings(Underfull& underfull);
  // A root without keys above one child hands the root over to that child.
  Status collapse_root();

  struct Step {
    uint32_t page;
    int index;   // the key at the last step; the child taken above it
  };

  std::string path_;
  std::unique_ptr<File> file_;
  Sharing sharing_;
  IndexHeader header_;
  uint8_t header_page_[ntx::kPageSize] {};
  uint8_t header_original_[ntx::kPageSize] {};
  bool header_changed_ = false;
  bool counter_moved_ = false;   // the header page holds the counter flush() writes
  KeyExpression expression_;
  PageCache cache_;
  uint64_t file_size_ = 0;        // known in write sessions
  uint64_t old_file_size_ = 0;
  bool writing_ = false;
  bool optimistic_ = false;   // in a read session without the lock (yet)
  bool read_locked_ = false;  // the lock byte is held shared
  std::unique_ptr<FileView> header_view_;   // the header page, where the file gives views
  ChangeGuard* guard_ = nullptr;
  std::unique_ptr<FileView> pages_view_;    // the pages as far as the file reached when it was made
  bool views_offered_ = true;               // false once the file gave none

  std::vector<Step> path_steps_;
  Where where_ = Where::kBeforeFirst;
  uint32_t cursor_recno_ = 0;
  std::vector<uint8_t> cursor_key_;
  uint64_t tree_epoch_ = 0;       // bumped whenever cached pages may differ
  uint64_t cursor_epoch_ = 0;
  bool free_chain_checked_ = false;   // since the header was last read
  std::string free_chain_damage_;     // why a free chain was dropped, if one was
  int walk_direction_ = 0;
  uint32_t walk_ = 0;                 // the number of the walk under way
  std::vector<uint32_t> walked_;      // per page: the last walk that entered it
};

}  // namespace xbase

// Index page caches sharing one pool: the pool's capacity holds for all of
// them together, a page used since the clock hand last passed it outlives
// one that was not, whichever cache holds them, changed pages stay, and
// each cache keeps its own file's pages.
#include <gtest/gtest.h>

#include "xbase/index/page_cache.h"

namespace xbase {
namespace {

void put(PageCache& cache, uint32_t offset, uint8_t fill) { cache.add(offset)->data.fill(fill); }

TEST(PagePool, SharedCapacitySecondChanceAndChangedPagesKept) {
  PagePool pool(2);
  PageCache a(1024), b(1024);
  a.share(pool);
  b.share(pool);
  put(a, 1024, 0xA1);
  put(b, 1024, 0xB1);   // the same offset in another file
  ASSERT_EQ(a.find(1024)->data[0], 0xA1);
  ASSERT_EQ(b.find(1024)->data[0], 0xB1);
  put(b, 2048, 0xB2);
  b.trim();   // every page was used: the hand goes round once, then takes the first
  EXPECT_EQ(pool.size(), 2u);
  EXPECT_EQ(a.find(1024), nullptr);

  ASSERT_NE(b.find(1024), nullptr);   // used again since the hand passed; 2048 was not
  put(b, 3072, 0xB3);
  a.trim();   // any cache's trim keeps the pool within its capacity
  EXPECT_EQ(pool.size(), 2u);
  EXPECT_EQ(b.find(2048), nullptr);
  ASSERT_NE(b.find(1024), nullptr);
  EXPECT_EQ(b.find(1024)->data[0], 0xB1);

  b.make_dirty(b.find(1024));   // a changed page is never evicted
  put(a, 4096, 0xA4);
  put(a, 5120, 0xA5);
  a.trim();
  EXPECT_EQ(pool.size(), 2u);
  ASSERT_NE(b.find(1024), nullptr);
  EXPECT_EQ(b.find(1024)->data[0], 0xB1);
  put(b, 7168, 0xB7);
  b.make_dirty(b.find(7168));
  put(a, 6144, 0xA6);
  a.trim();   // only changed pages left to stand: they all stay
  EXPECT_EQ(pool.size(), 2u);
  EXPECT_NE(b.find(1024), nullptr);
  EXPECT_NE(b.find(7168), nullptr);

  b.clear();   // a cache cleared gives its pages back to the pool
  EXPECT_EQ(pool.size(), 0u);
  {
    PageCache c(1024);
    c.share(pool);
    put(c, 1024, 0xC1);
    EXPECT_EQ(pool.size(), 1u);
  }   // nor does a cache destroyed leave pages behind
  EXPECT_EQ(pool.size(), 0u);
}

// Changed pages that nothing marks used since the hand passed them are
// still kept: three changed pages in a pool of two, trimmed twice (the
// first trim clears their use marks, the second finds them unmarked).
TEST(PagePool, ChangedPagesStayWhenNothingMarksThemUsed) {
  PagePool pool(2);
  PageCache cache(1024);
  cache.share(pool);
  for (uint8_t n = 1; n <= 3; ++n) {
    PageCache::Entry* e = cache.add(uint32_t(n) * 1024);
    e->data.fill(n);
    cache.make_dirty(e);
  }
  cache.trim();
  cache.trim();
  EXPECT_EQ(pool.size(), 3u);
  ASSERT_EQ(cache.dirty_pages().size(), 3u);
  for (uint8_t n = 1; n <= 3; ++n) {
    const PageCache::Entry* e = cache.find(uint32_t(n) * 1024);
    ASSERT_NE(e, nullptr) << "page " << int(n);
    PageCache::Bytes written;
    written.fill(n);
    EXPECT_EQ(e->data, written) << "page " << int(n);
  }
}

}  // namespace
}  // namespace xbase

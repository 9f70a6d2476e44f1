// Index page caches sharing one pool: the pool's capacity holds for all of
// them together, the page used longest ago goes first whichever cache holds
// it, changed pages stay, and each cache keeps its own file's pages.
#include <gtest/gtest.h>

#include "xbase/page_cache.h"

namespace xbase {
namespace {

PageCache::Entry* put(PageCache& cache, uint32_t offset, uint8_t fill) {
  PageCache::Entry* e = cache.add(offset);
  e->data.fill(fill);
  return e;
}

TEST(PagePool, EvictsThePageUsedLongestAgoOfAnyCacheAndKeepsChangedOnes) {
  PagePool pool(3);
  PageCache a(1024), b(1024);
  a.share(pool);
  b.share(pool);
  put(a, 1024, 0xA1);
  put(b, 1024, 0xB1);   // the same offset in another file
  put(a, 2048, 0xA2);
  ASSERT_NE(a.find(1024), nullptr);   // now the most recent: b's 1024 is the oldest
  put(b, 2048, 0xB2);
  a.trim();
  EXPECT_EQ(pool.size(), 3u);
  EXPECT_EQ(b.find(1024), nullptr);
  ASSERT_NE(a.find(1024), nullptr);
  EXPECT_EQ(a.find(1024)->data[0], 0xA1);
  EXPECT_EQ(b.find(2048)->data[0], 0xB2);

  a.make_dirty(a.find(2048));   // a changed page is never evicted
  put(b, 3072, 0xB3);
  put(b, 4096, 0xB4);
  b.trim();
  EXPECT_EQ(pool.size(), 3u);
  ASSERT_NE(a.find(2048), nullptr);
  EXPECT_EQ(a.find(2048)->data[0], 0xA2);
  EXPECT_EQ(a.find(1024), nullptr);
  EXPECT_EQ(b.find(2048), nullptr);

  b.clear();   // a cache cleared gives its pages back to the pool
  EXPECT_EQ(pool.size(), 1u);
  a.mark_clean();
  {
    PageCache c(1024);
    c.share(pool);
    put(c, 1024, 0xC1);
    EXPECT_EQ(pool.size(), 2u);
  }   // nor does a cache destroyed leave pages behind
  EXPECT_EQ(pool.size(), 1u);
}

}  // namespace
}  // namespace xbase

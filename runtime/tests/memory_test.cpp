/*
 * Checks that ALLOC gives zeroed blocks and that a request it can't meet ends the program with
 * code 1. The failing cases run in child processes, so the swapped allocator, the hook and the
 * redirected stdin don't reach other tests.
 */
#include "runtime/core/memory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "runtime/core/fatal_exit.h"

namespace {

TEST(AllocTest, BlockIsZeroed) {
  auto* block = static_cast<unsigned char*>(ALLOC(10));
  ASSERT_NE(block, nullptr);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(block[i], 0) << i;
  runtime::free_block(block);
}

void* no_room(std::size_t) { return nullptr; }
void hook_marks_stderr() { std::fputs("[terminal restored]", stderr); }

TEST(AllocDeathTest, OutOfMemoryReportsAndEndsWithCode1) {
  EXPECT_EXIT(
      {
        // The wait for a key ends at once.
        if (std::freopen("/dev/null", "r", stdin) == nullptr) std::_Exit(99);
        runtime::set_fatal_exit_hook(&hook_marks_stderr);
        runtime::set_heap_allocator(&no_room);
        ALLOC(10);
      },
      ::testing::ExitedWithCode(1), "^\\[terminal restored\\]\nOut of memory$");
}

TEST(AllocDeathTest, NegativeSizeIsOutOfMemory) {
  EXPECT_EXIT(
      {
        if (std::freopen("/dev/null", "r", stdin) == nullptr) std::_Exit(99);
        ALLOC(-1);
      },
      ::testing::ExitedWithCode(1), "Out of memory");
}

}  // namespace

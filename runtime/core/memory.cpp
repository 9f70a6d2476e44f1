#include "runtime/core/memory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/core/fatal_exit.h"

namespace runtime {
namespace {

HeapAllocator heap_allocator = nullptr;

// Every block is four bytes longer than asked, as the libraries have always
// had it; a caller that writes a terminator just past its size stays inside.
constexpr std::size_t kSpareBytes = 4;

}  // namespace

void out_of_memory() {
  run_fatal_exit_hook();
  std::fputs("\nOut of memory", stderr);
  std::fflush(stderr);
  std::getchar();  // the user reads the message before the program ends
  std::exit(1);
}

void* alloc_block(std::size_t size) {
  auto allocate = heap_allocator != nullptr ? heap_allocator : &std::malloc;
  const std::size_t bytes = size + kSpareBytes;
  if (bytes < size) out_of_memory();
  void* block = allocate(bytes);
  if (block == nullptr) out_of_memory();
  std::memset(block, 0, bytes);
  return block;
}

void free_block(void* block) { std::free(block); }

void set_heap_allocator(HeapAllocator allocator) { heap_allocator = allocator; }

}  // namespace runtime

void* ALLOC(std::int16_t size) {
  if (size < 0) runtime::out_of_memory();
  return runtime::alloc_block(static_cast<std::size_t>(size));
}

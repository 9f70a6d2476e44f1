// Zeroed memory blocks for the plain records and buffers of the libraries.
#pragma once

#include <cstddef>
#include <cstdint>

// A block of `size` bytes, all zero (four more bytes are reserved behind it).
// When the heap has no room, or the size is negative (too large for the
// heap): the fatal-exit hook runs, "\nOut of memory" goes to the standard
// error stream, the program waits for one character from standard input and
// ends with exit code 1. Free the block with runtime::free_block.
void* ALLOC(std::int16_t size);

namespace runtime {

// ALLOC for sizes a 16-bit count cannot hold.
void* alloc_block(std::size_t size);

// What ALLOC does when the heap has no room: the fatal-exit hook, "\nOut of
// memory" on the standard error stream, a wait for one character, exit code 1.
[[noreturn]] void out_of_memory();

// Gives a block from ALLOC back to the heap; null does nothing.
void free_block(void* block);

// The function ALLOC takes memory from: the heap's malloc unless a test
// installs one that fails. Null restores the heap.
using HeapAllocator = void* (*)(std::size_t size);
void set_heap_allocator(HeapAllocator allocator);

}  // namespace runtime

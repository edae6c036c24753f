// Blocks of memory backed by the system's paging space, for buffers that grow large (the memory
// image of an archive).
#pragma once

#include <cstddef>

// A zeroed read-write block of the given size, or null.
void* MappedMemoryAllocate(size_t size);
// Releases a block made by MappedMemoryAllocate with the same size.
void MappedMemoryRelease(void* block, size_t size);

#include "platform/sys/MappedMemory.h"

#include <sys/mman.h>

// mmap refuses a zero length, hence null for 0; an anonymous mapping starts zero-filled.
void* MappedMemoryAllocate(size_t size)
{
    if (size == 0)
        return nullptr;
    void* p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
}

void MappedMemoryRelease(void* block, size_t size)
{
    // munmap releases exactly size bytes, so the size must be the one mapped.
    if (block)
        ::munmap(block, size);
}

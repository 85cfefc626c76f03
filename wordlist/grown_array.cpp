/*
 * Wraps mmap, mremap and munmap as the page-level store under the growing arrays, sending a failed
 * mapping or growth to memory_ran_out, so a pointer that comes back needs no check.
 */
#include "grown_array.h"

#include <cstdlib>
#include <new>
#include <sys/mman.h>

void memory_ran_out()
{
    std::new_handler handler = std::get_new_handler();
    // A handler that returns brings no retry, unlike in operator new: the abort below still ends
    // the run.
    if (handler != nullptr)
        handler();
    std::abort();
}

void* map_bytes(std::size_t bytes, bool populate)
{
    assert(bytes > 0);
    void* mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | (populate ? MAP_POPULATE : 0),
                        -1, 0);
    if (mapped == MAP_FAILED)
        memory_ran_out();
    return mapped;
}

void* grow_mapping(void* old, std::size_t old_bytes, std::size_t new_bytes)
{
    assert(old != nullptr && new_bytes > old_bytes);
    void* grown = mremap(old, old_bytes, new_bytes, MREMAP_MAYMOVE);
    if (grown == MAP_FAILED)
        memory_ran_out();
    return grown;
}

void unmap_bytes(void* mapped, std::size_t bytes)
{
    if (mapped != nullptr)
        munmap(mapped, bytes);
}

#include "grown_array.h"

#include <cstdlib>
#include <sys/mman.h>

void* grow_mapping(void* old, std::size_t old_bytes, std::size_t new_bytes)
{
    assert(new_bytes > old_bytes);
    void* grown = old == nullptr ? mmap(nullptr, new_bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                                 : mremap(old, old_bytes, new_bytes, MREMAP_MAYMOVE);
    if (grown == MAP_FAILED) {
        // As a failed operator new ends the run: it cannot go on.
        std::abort();
    }
    return grown;
}

/*
 * Hands the search to memmem once runs too short to hold the needle are turned away.
 */
#include "needle_search.h"

#include <cassert>
#include <cstring>

const char* find_needle_bytes(const char* from, std::size_t size, const char* needle, std::size_t needle_size)
{
    assert(needle_size >= 4);
    if (size < needle_size)
        return nullptr;
    return static_cast<const char*>(memmem(from, size, needle, needle_size));
}

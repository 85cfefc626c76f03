// The needle sixteen places at a time. Compiled with -msse2 (the baseline
// of x86-64).
#include "needle_search.h"

#include <cassert>
#include <cstring>
#include <emmintrin.h>

// Most lines of a row share their first bytes with the needle: the bytes
// compared first are the ":" and its last two, and only where all three
// agree is the whole needle compared.
const char* find_needle_sse2(const char* from, std::size_t size, const char* needle, std::size_t needle_size)
{
    assert(needle_size >= 4);
    if (size < needle_size)
        return nullptr;
    const char* last_start = from + (size - needle_size);  // the last place the needle can start
    const char* at = from;
    const __m128i colon = _mm_set1_epi8(needle[2]);
    const __m128i last = _mm_set1_epi8(needle[needle_size - 1]);
    const __m128i before_last = _mm_set1_epi8(needle[needle_size - 2]);
    // Sixteen starts at a time, while the loads stay inside the bytes.
    for (; at + 16 <= last_start + 1; at += 16) {
        __m128i a = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 2)), colon);
        __m128i b = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at + needle_size - 1)), last);
        __m128i c = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at + needle_size - 2)), before_last);
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(_mm_and_si128(a, b), c)));
        while (mask != 0) {
            const char* start = at + __builtin_ctz(mask);
            if (std::memcmp(start, needle, needle_size) == 0)
                return start;
            mask &= mask - 1;
        }
    }
    if (at > last_start)
        return nullptr;
    return find_needle_bytes(at, static_cast<std::size_t>(last_start - at) + needle_size, needle, needle_size);
}

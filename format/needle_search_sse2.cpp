// The needle sixteen places at a time. Compiled with -msse2 (the baseline
// of x86-64).
#include "needle_search.h"

#include <cassert>
#include <emmintrin.h>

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
        // Rare: the loop stays one straight run without it.
        if (__builtin_expect(mask != 0, 0)) {
            if (const char* start = needle_among(at, mask, needle, needle_size))
                return start;
        }
    }
    if (at > last_start)
        return nullptr;
    return find_needle_bytes(at, static_cast<std::size_t>(last_start - at) + needle_size, needle, needle_size);
}

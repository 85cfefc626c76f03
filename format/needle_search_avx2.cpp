// The needle 32 places at a time. Compiled with -mavx2 and called only
// where the processor has it.
#include "needle_search.h"

#include <cassert>
#include <immintrin.h>

const char* find_needle_avx2(const char* from, std::size_t size, const char* needle, std::size_t needle_size)
{
    assert(needle_size >= 4);
    if (size < needle_size)
        return nullptr;
    const char* last_start = from + (size - needle_size);  // the last place the needle can start
    const char* at = from;
    const __m256i colon = _mm256_set1_epi8(needle[2]);
    const __m256i last = _mm256_set1_epi8(needle[needle_size - 1]);
    const __m256i before_last = _mm256_set1_epi8(needle[needle_size - 2]);
    // 32 starts at a time, while the loads stay inside the bytes.
    for (; at + 32 <= last_start + 1; at += 32) {
        __m256i a = _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 2)), colon);
        __m256i b = _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + needle_size - 1)), last);
        __m256i c = _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + needle_size - 2)),
                                      before_last);
        unsigned mask = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_and_si256(_mm256_and_si256(a, b), c)));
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

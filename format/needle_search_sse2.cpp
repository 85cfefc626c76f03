// The needle sixteen places at a time. Compiled with -msse2 (the baseline
// of x86-64).
#include "needle_search.h"

#include <emmintrin.h>

namespace {

struct Lanes {
    static constexpr std::size_t WIDTH = 16;
    __m128i colon, last, before_last;
    std::size_t needle_size;

    Lanes(const char* needle, std::size_t size)
        : colon(_mm_set1_epi8(needle[2])), last(_mm_set1_epi8(needle[size - 1])),
          before_last(_mm_set1_epi8(needle[size - 2])), needle_size(size)
    {
    }

    // Only a filter: a set bit means three bytes agree, and needle_among still compares the whole
    // needle there.
    unsigned candidates(const char* at) const
    {
        auto load = [](const char* bytes) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)); };
        // With a 6-byte needle starting at at + 5, the ':' is at at + 7, the last byte at at + 10:
        // lane 5 in both masks.
        __m128i a = _mm_cmpeq_epi8(load(at + 2), colon);
        __m128i b = _mm_cmpeq_epi8(load(at + needle_size - 1), last);
        __m128i c = _mm_cmpeq_epi8(load(at + needle_size - 2), before_last);
        // The mask fills bits 0 to 15 only, one for each of the WIDTH starts.
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(_mm_and_si128(a, b), c)));
    }
};

}  // namespace

const char* find_needle_sse2(const char* from, std::size_t size, const char* needle, std::size_t needle_size)
{
    return find_needle_wide<Lanes>(from, size, needle, needle_size);
}

// The needle 32 places at a time. Compiled with -mavx2 and called only
// where the processor has it.
#include "needle_search.h"

#include <immintrin.h>

namespace {

struct Lanes {
    static constexpr std::size_t WIDTH = 32;
    __m256i colon, last, before_last;
    std::size_t needle_size;

    // The shortest needle, 4 bytes, has its ':' as the byte before last too, so colon and
    // before_last are then equal.
    Lanes(const char* needle, std::size_t size)
        : colon(_mm256_set1_epi8(needle[2])), last(_mm256_set1_epi8(needle[size - 1])),
          before_last(_mm256_set1_epi8(needle[size - 2])), needle_size(size)
    {
    }

    unsigned candidates(const char* at) const
    {
        auto load = [](const char* bytes) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes)); };
        // Each load is shifted by its byte's place in the needle, so lane i of all three speaks
        // for a start at at + i: a 10-byte needle loads from at + 2, at + 9 and at + 8.
        __m256i a = _mm256_cmpeq_epi8(load(at + 2), colon);
        __m256i b = _mm256_cmpeq_epi8(load(at + needle_size - 1), last);
        __m256i c = _mm256_cmpeq_epi8(load(at + needle_size - 2), before_last);
        return static_cast<unsigned>(_mm256_movemask_epi8(_mm256_and_si256(_mm256_and_si256(a, b), c)));
    }
};

}  // namespace

const char* find_needle_avx2(const char* from, std::size_t size, const char* needle, std::size_t needle_size)
{
    return find_needle_wide<Lanes>(from, size, needle, needle_size);
}

// The separators of a line sixteen bytes at a time. Compiled with -msse2
// (the baseline of x86-64).
#include "line_separators.h"

#include <emmintrin.h>

// The counts are kept in locals, not in found, so that they stay in
// registers and the caller's next line does not wait on a store.
LineSeparators separators_of_sse2(const char* line, const char* end)
{
    LineSeparators found;
    std::size_t at = 0;
    std::size_t first_semicolon = 0;
    int slashes_seen = 0;
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i semicolon = _mm_set1_epi8(';');
    const __m128i slash = _mm_set1_epi8('/');
    while (line + at + 16 <= end) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + at));
        unsigned lfs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lf)));
        unsigned semicolons = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, semicolon)));
        unsigned slashes = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, slash)));
        if (lfs != 0) {
            unsigned before = (lfs & -lfs) - 1;  // the marks before the LF
            semicolons &= before;
            slashes &= before;
        }
        // Each kind of mark from its own mask: no byte is read again.
        if (semicolons != 0 && first_semicolon == 0)
            first_semicolon = at + static_cast<std::size_t>(__builtin_ctz(semicolons));
        for (; slashes != 0; slashes &= slashes - 1) {
            std::size_t i = at + static_cast<std::size_t>(__builtin_ctz(slashes));
            if (slashes_seen < SLASHES_KEPT)
                found.slash[slashes_seen] = static_cast<std::uint16_t>(i);
            slashes_seen += 1;
        }
        if (lfs != 0) {
            found.semicolon = first_semicolon;
            found.slashes = slashes_seen;
            found.lf = at + static_cast<std::size_t>(__builtin_ctz(lfs));
            return found;
        }
        at += 16;
    }
    // Fewer than sixteen bytes left.
    found.semicolon = first_semicolon;
    found.slashes = slashes_seen;
    separators_from(found, line, at, end);
    return found;
}

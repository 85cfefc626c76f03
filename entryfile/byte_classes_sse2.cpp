// The SSE2 kernel: sixteen bytes to a compare. Compiled with -msse2 (the
// baseline of x86-64); this file defines nothing inline that another file
// shares, so no code built for its flags is used elsewhere.
#include "byte_classes.h"

#include <emmintrin.h>

namespace {

struct Lanes {
    __m128i framing, delimiter, line_start, end_mark;
};

inline __m128i at(const unsigned char* bytes)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
}

inline __m128i equal(__m128i v, char c)
{
    return _mm_cmpeq_epi8(v, _mm_set1_epi8(c));
}

// The classes of the 16 bytes from bytes, as in classify_bytes_reference;
// the neighbours of a line start by loads two and one bytes back and one
// and two on.
inline Lanes classify(const unsigned char* bytes, __m128i head0, __m128i head1)
{
    __m128i b = at(bytes);
    Lanes lanes;
    lanes.end_mark = equal(b, 0x1A);
    // 0x00 to 0x1A (as unsigned bytes: the minimum with 0x1A is the byte),
    // ':' or ';'; '/' or ';'.
    __m128i semicolon = equal(b, ';');
    __m128i colon = equal(b, ':');
    __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(b, _mm_set1_epi8(0x1A)), b);
    lanes.framing = _mm_or_si128(_mm_or_si128(control, colon), semicolon);
    lanes.delimiter = _mm_or_si128(equal(b, '/'), semicolon);
    __m128i line_start = _mm_and_si128(colon, equal(at(bytes - 2), '\r'));
    line_start = _mm_and_si128(line_start, equal(at(bytes - 1), '\n'));
    line_start = _mm_and_si128(line_start, _mm_cmpeq_epi8(at(bytes + 1), head0));
    lanes.line_start = _mm_and_si128(line_start, _mm_cmpeq_epi8(at(bytes + 2), head1));
    return lanes;
}

inline std::uint64_t bits_of(__m128i a, __m128i b, __m128i c, __m128i d)
{
    auto low = static_cast<std::uint32_t>(_mm_movemask_epi8(a) | _mm_movemask_epi8(b) << 16);
    auto high = static_cast<std::uint32_t>(_mm_movemask_epi8(c) | _mm_movemask_epi8(d) << 16);
    return low | std::uint64_t{high} << 32;
}

}  // namespace

bool classify_bytes_sse2(const unsigned char* bytes, std::size_t words, const unsigned char* head, ByteClasses* out)
{
    const __m128i head0 = _mm_set1_epi8(static_cast<char>(head[0]));
    const __m128i head1 = _mm_set1_epi8(static_cast<char>(head[1]));
    __m128i end_marks = _mm_setzero_si128();
    for (std::size_t word = 0; word < words; ++word) {
        const unsigned char* from = bytes + word * CLASS_WORD_BYTES;
        Lanes l0 = classify(from, head0, head1), l1 = classify(from + 16, head0, head1),
              l2 = classify(from + 32, head0, head1), l3 = classify(from + 48, head0, head1);
        ByteClasses& classes = out[word];
        classes.framing = bits_of(l0.framing, l1.framing, l2.framing, l3.framing);
        classes.delimiter = bits_of(l0.delimiter, l1.delimiter, l2.delimiter, l3.delimiter);
        classes.line_start = bits_of(l0.line_start, l1.line_start, l2.line_start, l3.line_start);
        end_marks = _mm_or_si128(end_marks, _mm_or_si128(_mm_or_si128(l0.end_mark, l1.end_mark),
                                                         _mm_or_si128(l2.end_mark, l3.end_mark)));
    }
    return _mm_movemask_epi8(end_marks) != 0;
}

// The SSE2 classes of one 64-byte word, sixteen bytes to a compare, for the
// kernel (byte_classes_sse2.cpp) and the fast path built for SSE2. In an
// unnamed namespace, so each file that uses them has a copy of its own.
#pragma once

#include <emmintrin.h>

#include "byte_classes.h"

namespace {

inline __m128i at_sse2(const unsigned char* bytes)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
}

inline __m128i equal_sse2(__m128i v, char c)
{
    return _mm_cmpeq_epi8(v, _mm_set1_epi8(c));
}

struct QuarterClasses {
    __m128i framing, delimiter, line_start;
};

// The classes of the 16 bytes from bytes, as classify_word_reference makes
// them; the neighbours by loads three, two and one bytes back and one and
// two on.
[[gnu::always_inline]] inline QuarterClasses classify_quarter_sse2(const unsigned char* bytes, __m128i head0,
                                                                   __m128i head1)
{
    const __m128i b = at_sse2(bytes);
    const __m128i before = at_sse2(bytes - 1);
    QuarterClasses lanes;
    // 0x00 to 0x1A (as unsigned bytes: the minimum with 0x1A is the byte),
    // ':' or ';', or out of place beside a delimiter; '/' or ';'.
    const __m128i semicolon = equal_sse2(b, ';');
    const __m128i colon = equal_sse2(b, ':');
    const __m128i slash = equal_sse2(b, '/');
    const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(b, _mm_set1_epi8(0x1A)), b);
    const __m128i out_of_place =
        _mm_or_si128(_mm_and_si128(slash, equal_sse2(before, '/')), _mm_andnot_si128(slash, equal_sse2(before, ';')));
    lanes.framing = _mm_or_si128(_mm_or_si128(control, colon), _mm_or_si128(semicolon, out_of_place));
    lanes.delimiter = _mm_or_si128(slash, semicolon);
    __m128i line_start = _mm_and_si128(colon, equal_sse2(before, '\n'));
    line_start = _mm_and_si128(line_start, equal_sse2(at_sse2(bytes - 2), '\r'));
    line_start = _mm_and_si128(line_start, equal_sse2(at_sse2(bytes - 3), '/'));
    line_start = _mm_and_si128(line_start, _mm_cmpeq_epi8(at_sse2(bytes + 1), head0));
    lanes.line_start = _mm_and_si128(line_start, _mm_cmpeq_epi8(at_sse2(bytes + 2), head1));
    return lanes;
}

inline std::uint64_t bits_sse2(__m128i a, __m128i b, __m128i c, __m128i d)
{
    auto low = static_cast<std::uint32_t>(_mm_movemask_epi8(a) | _mm_movemask_epi8(b) << 16);
    auto high = static_cast<std::uint32_t>(_mm_movemask_epi8(c) | _mm_movemask_epi8(d) << 16);
    return low | std::uint64_t{high} << 32;
}

// The line head, ready for the compares.
struct HeadSse2 {
    __m128i first, second;
};

inline HeadSse2 head_sse2(const unsigned char* head)
{
    return {_mm_set1_epi8(static_cast<char>(head[0])), _mm_set1_epi8(static_cast<char>(head[1]))};
}

[[gnu::always_inline]] inline ByteClasses classify_word_sse2(const unsigned char* bytes, const HeadSse2& head)
{
    const QuarterClasses q0 = classify_quarter_sse2(bytes, head.first, head.second);
    const QuarterClasses q1 = classify_quarter_sse2(bytes + 16, head.first, head.second);
    const QuarterClasses q2 = classify_quarter_sse2(bytes + 32, head.first, head.second);
    const QuarterClasses q3 = classify_quarter_sse2(bytes + 48, head.first, head.second);
    return {bits_sse2(q0.framing, q1.framing, q2.framing, q3.framing),
            bits_sse2(q0.delimiter, q1.delimiter, q2.delimiter, q3.delimiter),
            bits_sse2(q0.line_start, q1.line_start, q2.line_start, q3.line_start)};
}

}  // namespace

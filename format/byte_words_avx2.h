// The AVX2 classes of one 64-byte word, thirty-two bytes to a compare, for
// the files compiled with -mavx2: the kernel (byte_classes_avx2.cpp) and the
// fast path built for AVX2. Everything here is in an unnamed namespace, so
// each such file has a copy of its own, and none can be picked for a caller
// compiled for any x86-64.
#pragma once

#include <immintrin.h>

#include "byte_classes.h"

namespace {

inline __m256i at_avx2(const unsigned char* bytes)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
}

inline __m256i equal_avx2(__m256i v, char c)
{
    return _mm256_cmpeq_epi8(v, _mm256_set1_epi8(c));
}

inline std::uint32_t bits_avx2(__m256i lanes)
{
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(lanes));
}

struct HalfClasses {
    std::uint32_t framing, delimiter, line_start;
};

// The classes of the 32 bytes from bytes, as classify_word_reference makes
// them; the neighbours by loads three, two and one bytes back and one and
// two on. Each class leaves the vector registers as soon as it is made, so
// that they hold no more than they can.
[[gnu::always_inline]] inline HalfClasses classify_half_avx2(const unsigned char* bytes, __m256i head0, __m256i head1)
{
    const __m256i b = at_avx2(bytes);
    const __m256i before = at_avx2(bytes - 1);
    HalfClasses half;
    // 0x00 to 0x1A (as unsigned bytes: the minimum with 0x1A is the byte),
    // ':' or ';', or out of place beside a delimiter; '/' or ';'.
    const __m256i semicolon = equal_avx2(b, ';');
    const __m256i colon = equal_avx2(b, ':');
    const __m256i slash = equal_avx2(b, '/');
    half.delimiter = bits_avx2(_mm256_or_si256(slash, semicolon));
    const __m256i control = _mm256_cmpeq_epi8(_mm256_min_epu8(b, _mm256_set1_epi8(0x1A)), b);
    const __m256i out_of_place = _mm256_or_si256(_mm256_and_si256(slash, equal_avx2(before, '/')),
                                                 _mm256_andnot_si256(slash, equal_avx2(before, ';')));
    half.framing =
        bits_avx2(_mm256_or_si256(_mm256_or_si256(control, colon), _mm256_or_si256(semicolon, out_of_place)));
    __m256i line_start = _mm256_and_si256(colon, equal_avx2(before, '\n'));
    line_start = _mm256_and_si256(line_start, equal_avx2(at_avx2(bytes - 2), '\r'));
    line_start = _mm256_and_si256(line_start, equal_avx2(at_avx2(bytes - 3), '/'));
    line_start = _mm256_and_si256(line_start, _mm256_cmpeq_epi8(at_avx2(bytes + 1), head0));
    half.line_start = bits_avx2(_mm256_and_si256(line_start, _mm256_cmpeq_epi8(at_avx2(bytes + 2), head1)));
    return half;
}

// The line head, ready for the compares.
struct HeadAvx2 {
    __m256i first, second;
};

inline HeadAvx2 head_avx2(const unsigned char* head)
{
    return {_mm256_set1_epi8(static_cast<char>(head[0])), _mm256_set1_epi8(static_cast<char>(head[1]))};
}

[[gnu::always_inline]] inline ByteClasses classify_word_avx2(const unsigned char* bytes, const HeadAvx2& head)
{
    const HalfClasses low = classify_half_avx2(bytes, head.first, head.second);
    const HalfClasses high = classify_half_avx2(bytes + 32, head.first, head.second);
    return {low.framing | std::uint64_t{high.framing} << 32, low.delimiter | std::uint64_t{high.delimiter} << 32,
            low.line_start | std::uint64_t{high.line_start} << 32};
}

}  // namespace

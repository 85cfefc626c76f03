// The AVX2 kernel: thirty-two bytes to a compare. Compiled with -mavx2 and
// called only where the processor has AVX2; this file defines nothing
// inline that another file shares, so no code built for its flags can be
// picked for a caller on a processor without it.
#include "byte_classes.h"

#include <immintrin.h>

namespace {

struct Half {
    std::uint32_t framing, delimiter, line_start;
};

inline __m256i at(const unsigned char* bytes)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
}

inline __m256i equal(__m256i v, char c)
{
    return _mm256_cmpeq_epi8(v, _mm256_set1_epi8(c));
}

inline std::uint32_t bits_of(__m256i lanes)
{
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(lanes));
}

// The classes of the 32 bytes from bytes, as in classify_bytes_reference;
// the neighbours of a line start by loads two and one bytes back and one
// and two on.
// Each class leaves the vector registers as soon as it is made, so that
// they hold no more than they can.
inline Half classify(const unsigned char* bytes, __m256i head0, __m256i head1, __m256i& end_marks)
{
    const __m256i b = at(bytes);
    const __m256i low = _mm256_set1_epi8(0x1A);
    Half half;
    end_marks = _mm256_or_si256(end_marks, _mm256_cmpeq_epi8(b, low));
    // 0x00 to 0x1A (as unsigned bytes: the minimum with 0x1A is the byte),
    // ':' or ';'; '/' or ';'.
    const __m256i semicolon = equal(b, ';');
    const __m256i colon = equal(b, ':');
    half.delimiter = bits_of(_mm256_or_si256(equal(b, '/'), semicolon));
    const __m256i control = _mm256_cmpeq_epi8(_mm256_min_epu8(b, low), b);
    half.framing = bits_of(_mm256_or_si256(_mm256_or_si256(control, colon), semicolon));
    __m256i line_start = _mm256_and_si256(colon, equal(at(bytes - 2), '\r'));
    line_start = _mm256_and_si256(line_start, equal(at(bytes - 1), '\n'));
    line_start = _mm256_and_si256(line_start, _mm256_cmpeq_epi8(at(bytes + 1), head0));
    half.line_start = bits_of(_mm256_and_si256(line_start, _mm256_cmpeq_epi8(at(bytes + 2), head1)));
    return half;
}

inline std::uint64_t joined(std::uint32_t low, std::uint32_t high)
{
    return low | std::uint64_t{high} << 32;
}

}  // namespace

bool classify_bytes_avx2(const unsigned char* bytes, std::size_t words, const unsigned char* head, ByteClasses* out)
{
    const __m256i head0 = _mm256_set1_epi8(static_cast<char>(head[0]));
    const __m256i head1 = _mm256_set1_epi8(static_cast<char>(head[1]));
    __m256i end_marks = _mm256_setzero_si256();
    for (std::size_t word = 0; word < words; ++word) {
        const unsigned char* from = bytes + word * CLASS_WORD_BYTES;
        Half low = classify(from, head0, head1, end_marks);
        Half high = classify(from + 32, head0, head1, end_marks);
        ByteClasses& classes = out[word];
        classes.framing = joined(low.framing, high.framing);
        classes.delimiter = joined(low.delimiter, high.delimiter);
        classes.line_start = joined(low.line_start, high.line_start);
    }
    return !_mm256_testz_si256(end_marks, end_marks);
}

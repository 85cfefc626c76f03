// The shape of a line 32 bytes at a time. Compiled with -msse2 (the
// baseline of x86-64).
#include "line_shape.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <emmintrin.h>

// Bit i set where byte i of the thirty-two bytes equals c.
static std::uint32_t lanes_equal(__m128i low, __m128i high, char c)
{
    __m128i wanted = _mm_set1_epi8(c);
    auto mask = [&](__m128i sixteen) {
        return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(sixteen, wanted)));
    };
    return mask(low) | mask(high) << 16;
}

// The number of bits set, without relying on a population-count
// instruction that the baseline target may lack.
static int lanes_counted(std::uint32_t lanes)
{
    lanes = lanes - ((lanes >> 1) & 0x55555555u);
    lanes = (lanes & 0x33333333u) + ((lanes >> 2) & 0x33333333u);
    lanes = (lanes + (lanes >> 4)) & 0x0F0F0F0Fu;
    return static_cast<int>((lanes * 0x01010101u) >> 24);
}

// Whether the thirty-two bytes from step lie in one page: a load of them
// then reads memory that is there, since the first of them is, whatever
// the bytes after the line are.
static bool within_one_page(const char* step)
{
    constexpr std::uintptr_t PAGE = 4096;  // the smallest page of x86-64
    return (reinterpret_cast<std::uintptr_t>(step) & (PAGE - 1)) <= PAGE - 32;
}

// Thirty-two bytes at a time. The last, partial step is loaded where it
// lies if that load stays within the page of its first byte, and else
// copied out first, so that no load reaches memory that may not be there;
// either way the bytes past the line's end are masked off. (The load past
// the end reads bytes of no object, which AddressSanitizer would report:
// it is not instrumented.)
__attribute__((no_sanitize("address"))) LineShape shape_of_sse2(const char* line, std::size_t length)
{
    LineShape shape;
    std::uint32_t slash_before = 0;  // bit 0 set if the previous step ended in '/'
    for (std::size_t at = 0; at < length; at += 32) {
        const char* step = line + at;
        char tail[32];
        if (length - at < 32 && !within_one_page(step)) {
            std::memset(tail, 0, sizeof tail);
            std::memcpy(tail, step, length - at);
            step = tail;
        }
        __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(step));
        __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(step + 16));
        std::uint32_t seen = length - at >= 32 ? ~std::uint32_t{0} : (std::uint32_t{1} << (length - at)) - 1;
        std::uint32_t nul = lanes_equal(low, high, '\0') & seen;
        seen &= (nul & -nul) - 1;  // the bytes before the first NUL (all of them if none)

        std::uint32_t colons = lanes_equal(low, high, ':') & seen;
        std::uint32_t semicolons = lanes_equal(low, high, ';') & seen;
        std::uint32_t slashes = lanes_equal(low, high, '/') & seen;
        shape.has_tab |= (lanes_equal(low, high, '\t') & seen) != 0;
        shape.inner_colon |= (at == 0 ? colons & ~1u : colons) != 0;
        if (semicolons)
            shape.semicolons = shape.semicolons > 0 || (semicolons & (semicolons - 1)) ? 2 : 1;
        if (slashes && shape.first_slash < 0)
            shape.first_slash = static_cast<long>(at) + std::countr_zero(slashes);
        shape.empty_word |= (slashes & ((slashes << 1) | slash_before)) != 0;
        shape.slashes += lanes_counted(slashes);
        slash_before = slashes >> 31;
        if (nul)
            break;
    }
    return shape;
}

// The shape of a line 32 bytes at a time. Compiled with -msse2 (the
// baseline of x86-64).
#include "line_shape.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <emmintrin.h>

// Bit i set where byte i of the sixteen equals c.
static std::uint32_t lanes_equal(__m128i sixteen, char c)
{
    return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(sixteen, _mm_set1_epi8(c))));
}

// Up to thirty-two bytes of a line from one offset, in two loads that stay
// within the line: lane i of low (after low_shift) is byte i, lane i of
// high (after high_shift) byte 16 + i.
struct Step {
    __m128i low;
    __m128i high;
    unsigned low_shift = 0;
    unsigned high_shift = 0;
    bool has_high = false;
};

// Bit i set where byte i of the step equals c.
static std::uint32_t step_lanes(const Step& step, char c)
{
    std::uint32_t lanes = lanes_equal(step.low, c) >> step.low_shift;
    if (step.has_high)
        lanes |= (lanes_equal(step.high, c) >> step.high_shift) << 16;
    return lanes;
}

static __m128i load16(const char* at)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// The bytes of a line shorter than sixteen, NULs after them, read in
// pieces that overlap where they must instead of past its end.
static __m128i load_short(const char* line, std::size_t length)
{
    std::uint64_t first = 0;
    std::uint64_t second = 0;
    if (length >= 8) {
        std::uint64_t last;
        std::memcpy(&first, line, 8);
        std::memcpy(&last, line + length - 8, 8);
        second = length > 8 ? last >> (8 * (16 - length)) : 0;
    } else if (length >= 4) {
        std::uint32_t head, last;
        std::memcpy(&head, line, 4);
        std::memcpy(&last, line + length - 4, 4);
        first = head | static_cast<std::uint64_t>(last) << (8 * (length - 4));
    } else {
        for (std::size_t i = 0; i < length; ++i)
            first |= static_cast<std::uint64_t>(static_cast<unsigned char>(line[i])) << (8 * i);
    }
    return _mm_set_epi64x(static_cast<long long>(second), static_cast<long long>(first));
}

// The step of line from at, left bytes of it (at least one). A step that is
// not whole is loaded so that it ends where the line does, its lanes before
// at shifted out.
static Step step_at(const char* line, std::size_t length, std::size_t at)
{
    std::size_t left = length - at;
    Step step;
    if (left >= 16) {
        step.low = load16(line + at);
        step.high = load16(left >= 32 ? line + at + 16 : line + length - 16);
        step.high_shift = left >= 32 ? 0 : static_cast<unsigned>(32 - left);
        step.has_high = left > 16;
    } else if (length >= 16) {
        step.low = load16(line + length - 16);
        step.low_shift = static_cast<unsigned>(16 - left);
    } else {
        step.low = load_short(line, length);
    }
    return step;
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

// Thirty-two bytes at a time; no load reaches past the line, and the
// lanes past its end are masked off.
LineShape shape_of_sse2(const char* line, std::size_t length)
{
    LineShape shape;
    std::uint32_t slash_before = 0;  // bit 0 set if the previous step ended in '/'
    for (std::size_t at = 0; at < length; at += 32) {
        Step step = step_at(line, length, at);
        std::uint32_t seen = length - at >= 32 ? ~std::uint32_t{0} : (std::uint32_t{1} << (length - at)) - 1;
        std::uint32_t nul = step_lanes(step, '\0') & seen;
        seen &= (nul & -nul) - 1;  // the bytes before the first NUL (all of them if none)

        std::uint32_t colons = step_lanes(step, ':') & seen;
        std::uint32_t semicolons = step_lanes(step, ';') & seen;
        std::uint32_t slashes = step_lanes(step, '/') & seen;
        shape.has_tab |= (step_lanes(step, '\t') & seen) != 0;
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

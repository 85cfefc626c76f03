#include "line_shape.h"

#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

LineShape shape_of_bytes(const char* line, std::size_t length)
{
    LineShape shape;
    for (std::size_t i = 0; i < length && line[i] != '\0'; ++i) {
        switch (line[i]) {
        case '\t':
            shape.has_tab = true;
            break;
        case ':':
            shape.inner_colon |= i > 0;
            break;
        case ';':
            shape.semicolons += shape.semicolons < 2;
            break;
        case '/':
            if (shape.slashes == 0)
                shape.first_slash = static_cast<long>(i);
            else
                shape.empty_word |= line[i - 1] == '/';
            ++shape.slashes;
            break;
        }
    }
    return shape;
}

#if defined(__SSE2__)

// Bit i set where byte i of the sixteen equals c.
static unsigned lanes_equal(__m128i sixteen, char c)
{
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(sixteen, _mm_set1_epi8(c))));
}

// The number of bits set in a mask of sixteen lanes, without relying on a
// population-count instruction that the baseline target may lack.
static int lanes_counted(unsigned lanes)
{
    lanes = lanes - ((lanes >> 1) & 0x5555u);
    lanes = (lanes & 0x3333u) + ((lanes >> 2) & 0x3333u);
    lanes = (lanes + (lanes >> 4)) & 0x0F0Fu;
    return static_cast<int>((lanes + (lanes >> 8)) & 0x1Fu);
}

// Sixteen bytes at a time. Every load lies inside the line buffer, which is
// longer than any line; the bytes past the line's end are masked off.
LineShape shape_of(const char (&line)[LINE_BUFFER_SIZE], std::size_t length)
{
    static_assert(LINE_BUFFER_SIZE % 16 == 0);
    LineShape shape;
    unsigned slash_before = 0;  // bit 0 set if the previous sixteen ended in '/'
    for (std::size_t at = 0; at < length; at += 16) {
        __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + at));
        unsigned seen = length - at >= 16 ? 0xFFFFu : (1u << (length - at)) - 1;
        unsigned nul = lanes_equal(sixteen, '\0') & seen;
        seen &= (nul & -nul) - 1;  // the bytes before the first NUL (all of them if none)

        unsigned colons = lanes_equal(sixteen, ':') & seen;
        unsigned semicolons = lanes_equal(sixteen, ';') & seen;
        unsigned slashes = lanes_equal(sixteen, '/') & seen;
        shape.has_tab |= (lanes_equal(sixteen, '\t') & seen) != 0;
        shape.inner_colon |= (at == 0 ? colons & ~1u : colons) != 0;
        if (semicolons)
            shape.semicolons = shape.semicolons > 0 || (semicolons & (semicolons - 1)) ? 2 : 1;
        if (slashes && shape.first_slash < 0)
            shape.first_slash = static_cast<long>(at) + std::countr_zero(slashes);
        shape.empty_word |= (slashes & ((slashes << 1) | slash_before)) != 0;
        shape.slashes += lanes_counted(slashes);
        slash_before = slashes >> 15;
        if (nul)
            break;
    }
    return shape;
}

#else

LineShape shape_of(const char (&line)[LINE_BUFFER_SIZE], std::size_t length)
{
    return shape_of_bytes(line, length);
}

#endif

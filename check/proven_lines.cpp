#include "proven_lines.h"

#include <bit>
#include <cassert>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// More words than repeated_word keeps: left to it.
constexpr int MOST_WORDS = 64;

// The separators of one line: its ";" and its "/"s, and its LF.
struct Separators {
    std::size_t semicolon = 0;
    std::size_t lf = 0;
    int slashes = 0;                        // counted on past MOST_WORDS + 1
    std::uint16_t slash[MOST_WORDS + 2];  // the first slashes, as many as it holds
};

void take_byte(Separators& found, char byte, std::size_t at, bool& done)
{
    if (byte == '\n') {
        found.lf = at;
        done = true;
    } else if (byte == ';') {
        if (found.semicolon == 0)
            found.semicolon = at;
    } else if (byte == '/') {
        if (found.slashes < MOST_WORDS + 2)
            found.slash[found.slashes] = static_cast<std::uint16_t>(at);
        found.slashes += 1;
    }
}

// The separators of the line at line, which ends in an LF before end.
// Sixteen bytes at a time where sixteen are left before end.
Separators separators_of(const char* line, const char* end)
{
    Separators found;
    std::size_t at = 0;
    bool done = false;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i semicolon = _mm_set1_epi8(';');
    const __m128i slash = _mm_set1_epi8('/');
    while (!done && line + at + 16 <= end) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + at));
        unsigned lfs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lf)));
        unsigned semicolons = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, semicolon)));
        unsigned slashes = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, slash)));
        if (lfs != 0) {
            unsigned before = (lfs & -lfs) - 1;  // the marks before the LF
            semicolons &= before;
            slashes &= before;
            found.lf = at + static_cast<std::size_t>(__builtin_ctz(lfs));
            done = true;
        }
        // Each kind of mark from its own mask: no byte is read again.
        if (semicolons != 0 && found.semicolon == 0)
            found.semicolon = at + static_cast<std::size_t>(__builtin_ctz(semicolons));
        for (; slashes != 0; slashes &= slashes - 1) {
            std::size_t i = at + static_cast<std::size_t>(__builtin_ctz(slashes));
            if (found.slashes < MOST_WORDS + 2)
                found.slash[found.slashes] = static_cast<std::uint16_t>(i);
            found.slashes += 1;
        }
        at += 16;
    }
#endif
    for (; !done; ++at) {
        assert(line + at < end);
        take_byte(found, line[at], at, done);
    }
    return found;
}

// Whether two of the words may be the same: of one length, and their first
// (up to eight) bytes alike. Only then is repeated_word asked.
bool may_repeat_word(const char* line, const char* end, const Separators& found)
{
    if (found.slashes > MOST_WORDS + 1)
        return true;
    std::uint64_t head[MOST_WORDS];
    std::uint16_t length[MOST_WORDS];
    // Words between slashes after the first one past the ";".
    int first = 0;
    while (first < found.slashes && found.slash[first] < found.semicolon)
        first += 1;
    int words = 0;
    for (int s = first; s + 1 < found.slashes; ++s) {
        std::size_t from = found.slash[s] + 1u;
        std::uint16_t size = static_cast<std::uint16_t>(found.slash[s + 1] - from);
        // Eight bytes read at once where they can be (a load of the bytes
        // just stored piecemeal would wait for them), the rest masked off.
        std::uint64_t bytes = 0;
        if (std::endian::native == std::endian::little && line + from + 8 <= end) {
            std::memcpy(&bytes, line + from, 8);
            if (size < 8)
                bytes &= (std::uint64_t{1} << (8 * size)) - 1;
        } else {
            std::memcpy(&bytes, line + from, size < 8 ? size : 8);
        }
        for (int w = 0; size > 0 && w < words; ++w) {
            if (length[w] == size && head[w] == bytes)
                return true;
        }
        head[words] = bytes;
        length[words] = size;
        words += 1;
    }
    return false;
}

}  // namespace

std::size_t read_proven_lines(const char* at, const char* end, ProvenLine* lines, std::size_t most,
                              const char** next)
{
    std::size_t count = 0;
    for (; count < most && at < end; ++count) {
        Separators found = separators_of(at, end);
        assert(found.lf >= 2 && at[found.lf - 1] == '\r' && found.semicolon > 0 && at[0] == ':');
        ProvenLine& line = lines[count];
        line.text = at;
        line.length = static_cast<std::uint32_t>(found.lf - 1);
        line.may_repeat_word = may_repeat_word(at, end, found);
        line.keys = entry_keys_at(at, line.length, found.semicolon, end);
        at += found.lf + 1;
    }
    *next = at;
    return count;
}

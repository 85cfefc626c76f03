#include "proven_lines.h"

#include <bit>
#include <cassert>
#include <cstring>

#include "kernels.h"
#include "line_separators.h"

namespace {

// More words than repeated_word keeps: left to it.
constexpr int MOST_WORDS = 64;

static_assert(SLASHES_KEPT == MOST_WORDS + 2);

// Whether two of the words may be the same: of one length, and their first
// (up to eight) bytes alike. Only then is repeated_word asked.
bool may_repeat_word(const char* line, const char* end, const LineSeparators& found)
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
    // The kernel chosen once: the call is made for every line.
    auto separators_of = chosen_kernel_set().separators;
    std::size_t count = 0;
    for (; count < most && at < end; ++count) {
        LineSeparators found = separators_of(at, end);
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

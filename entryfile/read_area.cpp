/*
 * Carries an unfinished line in front of the next block, pads a block's end with spaces, and finds
 * where its last complete line ends.
 */
#include "read_area.h"

#include <cassert>
#include <cstring>

long carry_to_front(unsigned char* block, const unsigned char* from, std::size_t carried)
{
    assert(carried <= LONGEST_LINE);
    // The ranges can overlap after a short read: 6 bytes from block - 5 move to block - 6.
    if (carried > 0)
        std::memmove(block - carried, from, carried);
    plant_line_break(block - carried);
    return -static_cast<long>(carried);
}

void pad_block_end(unsigned char* block, std::size_t end)
{
    // Rounded up, so the spaces fill the last begun word and PADDING_BYTES beyond it.
    std::size_t words = (end + CLASS_WORD_BYTES - 1) / CLASS_WORD_BYTES;
    std::memset(block + end, ' ', words * CLASS_WORD_BYTES + PADDING_BYTES - end);
}

const unsigned char* whole_lines_end(const unsigned char* from, const unsigned char* end)
{
    if (static_cast<std::size_t>(end - from) > WHOLE_LINES_BYTES)
        end = from + WHOLE_LINES_BYTES;
    while (end > from) {
        const void* found = memrchr(from, '\n', static_cast<std::size_t>(end - from));
        if (!found)
            return from;
        const unsigned char* at = static_cast<const unsigned char*>(found);
        if (at > from && at[-1] == '\r')
            return at + 1;
        // A bare LF ends no line, so the search resumes before it: "a\r\nb\n" gives from + 3.
        end = at;
    }
    return from;
}

// The read area that every reader of entry lines fills: the programs'
// reader, the checker's line source and the library's lookup. A
// page-aligned block that one read() fills, room in front of it for the
// first part of a line that crosses the block's end, moved there so that
// the line is contiguous, and slack behind it for the words a fast path's
// kernels load past the last byte, and for bytes read past the block.
// Every line in the area follows a CR LF (the file's, or one planted before
// it), as the kernels see a line, which look two bytes back.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstring>

#include "byte_classes.h"
#include "entry_line.h"

inline constexpr std::size_t READ_BLOCK_SIZE = std::size_t{1} << 17;
inline constexpr std::size_t CARRY_ROOM = 4096;
inline constexpr std::size_t BLOCK_SLACK = 4096;
// The room holds a carried line, the CR LF before it and the words its
// fast path takes in before it.
static_assert(CARRY_ROOM >= LONGEST_LINE + 2 * CLASS_WORD_BYTES && CARRY_ROOM % 4096 == 0);
// The slack holds the padding after a block's last word (pad_block_end),
// and the bytes just after the block that the lookup reads with it.
inline constexpr std::size_t PADDING_BYTES = 2 * CLASS_WORD_BYTES;
static_assert(BLOCK_SLACK >= CLASS_WORD_BYTES + PADDING_BYTES && BLOCK_SLACK >= LONGEST_LINE + 1);

// whole_lines_end() looks at most this many bytes ahead, so that a fast
// path that gives up on a span looks again at no more than that, and the
// span's bytes are still in the nearest cache when it does.
inline constexpr std::size_t WHOLE_LINES_BYTES = 8192;
static_assert(WHOLE_LINES_BYTES > LONGEST_LINE);

struct ReadArea {
    // (alignas: the block starts a page; a read() into an address a few
    // bytes past one is several times slower.)
    alignas(4096) unsigned char bytes[CARRY_ROOM + READ_BLOCK_SIZE + BLOCK_SLACK];

    unsigned char* block() { return bytes + CARRY_ROOM; }
    const unsigned char* block() const { return bytes + CARRY_ROOM; }
};

// Puts a CR LF in the two bytes before line.
inline void plant_line_break(unsigned char* line)
{
    line[-2] = '\r';
    line[-1] = '\n';
}

// Moves the carried bytes at from (the first part of a line, at most
// LONGEST_LINE of them, in the block or the room) to just before block,
// after a planted CR LF: the next block read continues them. Returns
// their offset from block, -carried.
inline long carry_to_front(unsigned char* block, const unsigned char* from, std::size_t carried)
{
    assert(carried <= LONGEST_LINE);
    if (carried > 0)
        std::memmove(block - carried, from, carried);
    plant_line_break(block - carried);
    return -static_cast<long>(carried);
}

// The bytes after a block's end at end, up to the end of its word and the
// padding after it, which the kernels read as neighbours: defined, in no
// class.
inline void pad_block_end(unsigned char* block, std::size_t end)
{
    std::size_t words = (end + CLASS_WORD_BYTES - 1) / CLASS_WORD_BYTES;
    std::memset(block + end, ' ', words * CLASS_WORD_BYTES + PADDING_BYTES - end);
}

// The end of the last CR LF within the first WHOLE_LINES_BYTES bytes from
// from, and before end: the end of the whole lines there. from when there
// is none. The lines are short: the scan goes back from there.
inline const unsigned char* whole_lines_end(const unsigned char* from, const unsigned char* end)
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
        end = at;
    }
    return from;
}

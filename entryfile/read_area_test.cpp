/*
 * Checks the pointer arithmetic of the read area at its edges: where the last whole line ends,
 * where a carried line lands, and how far the padding reaches. The carry and padding tests each
 * fill a static area with a known byte first, then look at the bytes around block().
 */
#include "read_area.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "test_support.h"

namespace {

TEST(ReadArea, WholeLinesEndAtTheLastCrLfInReach)
{
    // Eight bytes short of the reach: after the 8-byte first line, the filler ends exactly at
    // WHOLE_LINES_BYTES and the CR LF after it is out of reach. Two filler bytes fewer put that LF
    // on the reach's last byte.
    const std::string filler(WHOLE_LINES_BYTES - 8, 'x');
    struct Case {
        std::string bytes;
        long end;  // from the start of the bytes
        const char* why;
    } cases[] = {
        {"", 0, "no bytes"},
        {":a;/b/\r\n:c;/d/\r\n:e", 16, "the last line is cut: the whole ones end before it"},
        {":a;/b/\r\n", 8, "a single line"},
        {":a;/b/\r\n:c\n;/d/\n", 8, "an LF without a CR ends no line"},
        {"\n:a;/b/", 0, "an LF first: its CR, if any, is before the bytes"},
        {":a;/b/\r", 0, "a CR alone"},
        {":a;/b/\r\n" + filler + "\r\n", 8, "the next CR LF lies past the reach"},
        {":a;/b/\r\n" + filler.substr(2) + "\r\n", static_cast<long>(WHOLE_LINES_BYTES), "the reach's last byte"},
    };
    for (const Case& c : cases) {
        const unsigned char* from = reinterpret_cast<const unsigned char*>(c.bytes.data());
        EXPECT_EQ(whole_lines_end(from, from + c.bytes.size()) - from, c.end) << c.why << ": " << escaped(c.bytes.substr(0, 40));
    }
}

TEST(ReadArea, ACarriedLineStandsBeforeTheBlockAfterACrLf)
{
    static ReadArea area;
    unsigned char* block = area.block();
    std::memset(area.bytes, 'z', sizeof area.bytes);
    for (std::size_t carried : {std::size_t{0}, std::size_t{5}, LONGEST_LINE}) {
        std::string line(carried, 'a');
        // Cycling letters make a copy that lands a few bytes off compare unequal.
        for (std::size_t i = 0; i < carried; ++i)
            line[i] = static_cast<char>('a' + i % 26);
        // From the block's end, and from the room itself (carried twice).
        for (long at : {static_cast<long>(READ_BLOCK_SIZE - carried), -static_cast<long>(carried)}) {
            // For the second position the source is already the destination, so the move is onto
            // itself.
            std::memcpy(block + at, line.data(), carried);
            long start = carry_to_front(block, block + at, carried);
            ASSERT_EQ(start, -static_cast<long>(carried));
            EXPECT_EQ(std::string(reinterpret_cast<char*>(block + start), carried), line) << carried;
            EXPECT_EQ(block[start - 2], '\r');
            EXPECT_EQ(block[start - 1], '\n');
        }
    }
}

TEST(ReadArea, TheBytesAfterABlockAreSpacesPastTheKernelsLastWord)
{
    static ReadArea area;
    unsigned char* block = area.block();
    for (std::size_t end : {std::size_t{0}, std::size_t{1}, std::size_t{63}, std::size_t{64}, READ_BLOCK_SIZE}) {
        // Cleared each round, since spaces from a previous end would otherwise pass for this
        // one's.
        std::memset(area.bytes, 0, sizeof area.bytes);
        pad_block_end(block, end);
        std::size_t word_end = (end + CLASS_WORD_BYTES - 1) / CLASS_WORD_BYTES * CLASS_WORD_BYTES;
        for (std::size_t i = end; i < word_end + PADDING_BYTES; ++i)
            ASSERT_EQ(block[i], ' ') << "end " << end << ", byte " << i;
        // The first byte past the padding keeps its zero, so the fill has an exact upper bound.
        EXPECT_EQ(block[word_end + PADDING_BYTES], 0) << "end " << end;
        if (end > 0) {
            EXPECT_EQ(block[end - 1], 0) << "end " << end;
        }
    }
}

}  // namespace
